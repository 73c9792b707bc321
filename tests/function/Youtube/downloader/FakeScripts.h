#pragma once

// Scripted answers of the fake downloader used by the download tests,
// chosen by a text in the job's address.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FakeScripts {

inline QJsonObject downloads()
{
    static const char* const text = R"({
  "default": {
    "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
    "steps": [
      {"stdout": "[generic] x: Downloading webpage\n[download] Destination: temp.mp4\n\r[download]  50.0% of 1KiB", "delay": 0.05},
      {"stdout": "\r[download] 100% of 1KiB in 00:00:00\n"}
    ]
  },
  "contains": [
    {"text": "/delay/", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "[download]  10.0% of 1KiB\n", "delay": 0.2},
        {"stdout": "[download] 100% of 1KiB in 00:00:01\n"}
      ]}},
    {"text": "/slow", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "[download]  10.0% of 1KiB\n", "delay": 30},
        {"stdout": "[download] 100% of 1KiB in 00:00:30\n"}
      ]}},
    {"text": "/child", "answer": {
      "grandchild": true,
      "steps": [{"stdout": "[download]  10.0% of 1KiB\n", "delay": 30}]}},
    {"text": "/fail", "answer": {"stderr": "ERROR: Unable to download webpage\n", "exit": 1}},
    {"text": "/noformat", "answer": {"stderr": "ERROR: [generic] v: Requested format is not available. Use --list-formats\n", "exit": 1}},
    {"text": "/drop3", "answer": {"stdout": "[download]  40.0% of 1KiB\n", "exit": 3}},
    {"text": "/drop", "answer": {"stdout": "[download]  40.0% of 1KiB\n", "exit": 1}},
    {"text": "/merge", "answer": {
      "files": {"temp.mp4.mkv": {"fixture": "media/clip.mp4"}},
      "stdout": "[download] Destination: temp.f0.mp4\n[download] 100% of 1KiB in 00:00:00\n[download] Destination: temp.f1.m4a\n[download] 100% of 1KiB in 00:00:00\n[Merger] Merging formats into \"temp.mp4.mkv\"\n"}},
    {"text": "/othername", "answer": {
      "files": {"other.mp4": "media under another name"},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n"}},
    {"text": "/silentmedia", "answer": {"files": {"other.webm": "media the parser never heard of"}}},
    {"text": "/steperror", "answer": {
      "files": {"{arg:-o}": "half the media"},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 41.89KiB in 00:00:00\n[Metadata] Adding metadata to \"temp.mp4\"\n",
      "stderr": "ERROR: file:temp.mp4: Invalid data found when processing input\n", "exit": 1}},
    {"text": "/cutsaid", "answer": {
      "files": {"{arg:-o}": "half the media"},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 41.89KiB in 00:00:00\n",
      "stderr": "ERROR: content too short (expected 85788 bytes and served 42894)\n", "exit": 1}},
    {"text": "/exitonly", "answer": {
      "files": {"{arg:-o}": "media data"},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n", "exit": 1}},
    {"text": "/stepnothingleft", "answer": {
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n",
      "stderr": "ERROR: Postprocessing: Conversion failed!\n", "exit": 1}},
    {"text": "/titlewords", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "stdout": "[download] Downloading playlist: Part 2; Skipping fragment 3 ... [download] 100% of 1KiB in 00:00:00 at 1MiB/s\n[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n",
      "stderr": "WARNING: [generic] Falling back on generic information extractor: ffmpeg not found. Please install\n"}},
    {"text": "/quotedtitle", "answer": {
      "stdout": "[download] Downloading playlist: ffmpeg not found; No space left on device\n",
      "stderr": "WARNING: [generic] quotedtitle: the title says: ffmpeg not found. Please install\nERROR: [generic] quotedtitle: Unable to download webpage: 'ffmpeg not found' [Errno 28] No space left on device (caused by the site)\n",
      "exit": 1}},
    {"text": "/noxattr", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n[XAttrMetadata] Writing metadata to file's xattrs\n",
      "stderr": "ERROR: This filesystem doesn't support extended attributes. You may have to enable them in your \"/etc/fstab\"\n",
      "exit": 1}},
    {"text": "/warned", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n",
      "stderr": "WARNING: [Errno 13] Permission denied: '/nowhere/cache'\nWARNING: There's no video thumbnails to download\n"}},
    {"text": "/resumedwell", "answer": [
      {"files": {"{arg:-o}": "part of the media"},
       "stdout": "[download] Destination: temp.mp4\n[download]  40.0% of 1KiB\n",
       "stderr": "ERROR: unable to download video data: <urlopen error [Errno 104] Connection reset by peer>\n", "exit": 1},
      {"files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
       "stdout": "[download] Resuming download at byte 400\n[download] Destination: temp.mp4\n[download] 100% of 1KiB in 00:00:00\n"}
    ]},
    {"text": "/liverecorded", "answer": {
      "files": {"{arg:-o}": "recorded stream"},
      "stderr": "frame=   45 fps= 15 q=-1.0 size=     256kB time=00:00:03.00 bitrate= 699.1kbits/s speed=1x\nERROR: ffmpeg exited with code 1\n",
      "exit": 1}},
    {"text": "/cutsilent", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4", "cut": 0.5}},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 3.41KiB in 00:00:00\n"}},
    {"text": "/rewrittencut", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4", "cut": 0.5}},
      "stdout": "[download] Destination: temp.mp4\n[download] 100% of 6.82KiB in 00:00:00\n[Metadata] Adding metadata to \"temp.mp4\"\n"}},
    {"text": "/subsonly", "answer": {
      "files": {"temp.en.vtt": "WEBVTT"},
      "stdout": "[download] Destination: temp.en.vtt\n[download] 100% of 44.00B in 00:00:00\n"}}
  ]
})";
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace FakeScripts
