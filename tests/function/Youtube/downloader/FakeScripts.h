/*
 * Holds one header-only function that parses a fixed JSON text into the table of answers. The
 * table has a "default" answer and a "contains" list of entries, each pairing a "text" with its
 * "answer". An answer gives files to leave behind, keyed by name, with either literal contents or
 * a "fixture" path with an optional "cut" fraction. It also gives "stdout" and "stderr" text,
 * ordered "steps" that may carry a "delay" in seconds or a "wait" flag, and an "exit" code or a
 * "signal" number. Nothing here reads the table; the parsed object is simply returned to the
 * caller.
 */
#pragma once

// Scripted answers of the fake downloader used by the download tests,
// chosen by a text in the job's address.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FakeScripts {

// Returns the whole table as a QJsonObject with the keys "default" and "contains". It is inline so
// that each test file can include the header without clashing definitions. The text is parsed
// again on every call, so each caller gets its own object and changes to it reach no other caller.
// Most answers are objects, but the "/resumedwell" answer is an array of two answer objects: the
// first leaves part of the media and exits 1, and the second leaves the full fixture. Any reader
// of "answer" must therefore accept both shapes.
inline QJsonObject downloads()
{
    // The raw string literal keeps every backslash as written, so each \n and \" reaches the JSON
    // parser as a JSON escape rather than a C++ one. Only the pointer is static; the characters
    // are a string literal, so nothing is copied per call. Placeholders such as {T} and {arg:-o}
    // stay literal in the parsed strings, since this function substitutes nothing. Entry order is
    // part of the data: "/drop3" comes before "/drop", and any address holding "/drop3" also holds
    // "/drop". An address such as ".../drop3" therefore matches two entries, with exits 3 and 1.
    // Within one answer, "files" keys must be unique, because a JSON object keeps a single value
    // per key.
    static const char* const text = R"({
  "default": {
    "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
    "steps": [
      {"stdout": "{T} d downloading 512 NA NA NA NA temp.mp4\n", "delay": 0.05},
      {"stdout": "{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} m temp.mp4\n"}
    ]
  },
  "contains": [
    {"text": "/delay/", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 100 1000 NA NA NA temp.mp4\n", "delay": 0.2},
        {"stdout": "{T} d finished 1000 1000 NA NA NA temp.mp4\n{T} m temp.mp4\n"}
      ]}},
    {"text": "/slow", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 100 1000 NA NA NA temp.mp4\n", "delay": 30},
        {"stdout": "{T} d finished 1000 1000 NA NA NA temp.mp4\n{T} m temp.mp4\n"}
      ]}},
    {"text": "/untilstopped", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 100 1000 NA NA NA temp.mp4\n", "delay": 3600}
      ]}},
    {"text": "/child", "answer": {
      "grandchild": true,
      "steps": [{"stdout": "{T} d downloading 100 1000 NA NA NA temp.mp4\n", "delay": 30}]}},
    {"text": "/fail", "answer": {"stderr": "ERROR: Unable to download webpage\n", "exit": 1}},
    {"text": "/noformat", "answer": {"stderr": "ERROR: [generic] v: Requested format is not available. Use --list-formats\n", "exit": 1}},
    {"text": "/drop3", "answer": {"stdout": "{T} d downloading 400 1000 NA NA NA temp.mp4\n", "exit": 3}},
    {"text": "/drop", "answer": {"stdout": "{T} d downloading 400 1000 NA NA NA temp.mp4\n", "exit": 1}},
    {"text": "/merge", "answer": {
      "files": {"temp.mp4.mkv": {"fixture": "media/clip.mp4"}},
      "stdout": "{T} d finished 1 1 NA NA NA temp.f0.mp4\n{T} d finished 1 1 NA NA NA temp.f1.m4a\n{T} m temp.mp4.mkv\n",
      "stderr": "{T} p started Merger;{T} p finished Merger;"}},
    {"text": "/othername", "answer": {
      "files": {"other.mp4": "media under another name"},
      "stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} m temp.mp4\n"}},
    {"text": "/silentmedia", "answer": {"files": {"other.webm": "media the parser never heard of"}}},
    {"text": "/steperror", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} w\n", "wait": true},
        {"files": {"{arg:-o}": "half the media"},
         "stderr": "{T} p started Metadata;ERROR: file:temp.mp4: Invalid data found when processing input\n"}
      ],
      "stdout": "{T} m temp.mp4\n", "exit": 1}},
    {"text": "/cutsaid", "answer": {
      "files": {"{arg:-o}": "half the media"},
      "stdout": "{T} d downloading 42894 85788 NA NA NA temp.mp4\n",
      "stderr": "ERROR: content too short (expected 85788 bytes and served 42894)\n", "exit": 1}},
    {"text": "/exitonly", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [{"stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} w\n", "wait": true}],
      "stdout": "{T} m temp.mp4\n", "exit": 1}},
    {"text": "/stepnothingleft", "answer": {
      "stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n",
      "stderr": "{T} p started Merger;ERROR: Postprocessing: Conversion failed!\n", "exit": 1}},
    {"text": "/titlewords", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "stdout": "[download] Downloading playlist: Part 2\n[download] fragment not found; Skipping fragment 3 ...\ntw0 g 3 404\n{T} d finished 1 1 NA NA NA temp.mp4\n{T} m temp.mp4\n",
      "stderr": "WARNING: [generic] Falling back on generic information extractor: ffmpeg not found. Please install\n"}},
    {"text": "/quotedtitle", "answer": {
      "stdout": "[download] Downloading playlist: ffmpeg not found; No space left on device\n",
      "stderr": "WARNING: [generic] quotedtitle: the title says: ffmpeg not found. Please install\nERROR: [generic] quotedtitle: Unable to download webpage: 'ffmpeg not found' [Errno 28] No space left on device (caused by the site)\n",
      "exit": 1}},
    {"text": "/noxattr", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} m temp.mp4\n",
      "stderr": "{T} p started XAttrMetadata;ERROR: This filesystem doesn't support extended attributes. You may have to enable them in your \"/etc/fstab\"\n",
      "exit": 1}},
    {"text": "/warned", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} m temp.mp4\n",
      "stderr": "WARNING: [Errno 13] Permission denied: '/nowhere/cache'\nWARNING: There's no video thumbnails to download\n"}},
    {"text": "/resumedwell", "answer": [
      {"files": {"{arg:-o}": "part of the media"},
       "stdout": "{T} d downloading 400 1000 NA NA NA temp.mp4\n",
       "stderr": "ERROR: unable to download video data: <urlopen error [Errno 104] Connection reset by peer>\n", "exit": 1},
      {"files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
       "stdout": "{T} d downloading 400 1000 NA NA NA temp.mp4\n{T} d finished 1000 1000 NA NA NA temp.mp4\n{T} m temp.mp4\n"}
    ]},
    {"text": "/liverecorded", "answer": {
      "files": {"{arg:-o}": "recorded stream"},
      "stdout": "out_time_us=3000000\nprogress=continue\n",
      "stderr": "frame=   45 fps= 15 q=-1.0 size=     256kB time=00:00:03.00 bitrate= 699.1kbits/s speed=1x\nERROR: ffmpeg exited with code 1\n",
      "exit": 1}},
    {"text": "/cutsilent", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4", "cut": 0.5}},
      "stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} m temp.mp4\n"}},
    {"text": "/rewrittencut", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d finished 1 1 NA NA NA temp.mp4\n{T} w\n", "wait": true},
        {"files": {"{arg:-o}": {"fixture": "media/clip.mp4", "cut": 0.5}},
         "stderr": "{T} p started Metadata;{T} p finished Metadata;", "stdout": "{T} m temp.mp4\n"}
      ]}},
    {"text": "/fragment404", "answer": {
      "files": {"{arg:-o}": "the first fragment", "{arg:-o}.ytdl": "{\"downloader\": {\"current_fragment\": {\"index\": 1}}}"},
      "stdout": "{T} d downloading 18 NA 54.0 1 3 temp.mp4\n{T} g 2 404\n",
      "stderr": "ERROR: fragment 2 not found, unable to continue\n", "exit": 1}},
    {"text": "/fragment410", "answer": {
      "files": {"{arg:-o}": "the first fragment"},
      "stdout": "{T} d downloading 18 NA 54.0 1 3 temp.mp4\n{T} g 2 410\n",
      "stderr": "ERROR: fragment 2 not found, unable to continue\n", "exit": 1}},
    {"text": "/fragment503", "answer": {
      "files": {"{arg:-o}": "the first fragment"},
      "stdout": "{T} d downloading 18 NA 54.0 1 3 temp.mp4\n{T} g 2 503\n",
      "stderr": "ERROR: fragment 2 not found, unable to continue\n", "exit": 1}},
    {"text": "/fragmentdropped", "answer": {
      "files": {"{arg:-o}": "the first fragment"},
      "stdout": "{T} d downloading 18 NA 54.0 1 3 temp.mp4\n{T} g 2 0\n",
      "stderr": "ERROR: fragment 2 not found, unable to continue\n", "exit": 1}},
    {"text": "/fragmenttitle", "answer": {
      "files": {"{arg:-o}": "the first fragment"},
      "stdout": "[download] Downloading playlist: 404\n{T} d downloading 18 NA 54.0 1 3 temp.mp4\n",
      "stderr": "ERROR: [download] Got error: HTTP Error 404: Not Found\nERROR: fragment 2 not found, unable to continue\n",
      "exit": 1}},
    {"text": "/metafails", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.mp4\n{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} w\n", "wait": true},
        {"stderr": "{T} p started Metadata;ERROR: Postprocessing: Conversion failed!\n"}
      ], "exit": 1}},
    {"text": "/thumbfails", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.mp4\n{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} w\n", "wait": true},
        {"stderr": "{T} p started EmbedThumbnail;ERROR: Postprocessing: Unable to embed thumbnail\n"}
      ], "exit": 1}},
    {"text": "/subsfails", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.mp4\n{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} w\n", "wait": true},
        {"stderr": "{T} p started EmbedSubtitle;ERROR: Postprocessing: Conversion failed!\n"}
      ], "exit": 1}},
    {"text": "/sitefilemerge", "answer": {
      "files": {"temp.f0.mp4": {"fixture": "media/clip.mp4", "cut": 0.5}},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.f0.mp4\n{T} d finished 1024 1024 NA NA NA temp.f0.mp4\n{T} w\n", "wait": true},
        {"files": {"temp.f1.mp4": {"fixture": "media/clip.mp4"}},
         "stdout": "{T} d downloading 512 1024 NA NA NA temp.f1.mp4\n{T} d finished 1024 1024 NA NA NA temp.f1.mp4\n{T} w\n", "wait": true},
        {"stderr": "{T} p started Merger;ERROR: Postprocessing: Conversion failed!\n"}
      ], "exit": 1}},
    {"text": "/killedafterthefetch", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}, "temp.jpg": "the site's cover, not read here",
                "temp.en.srt": "the site's subtitles, not read here"},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.mp4\n{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} w\n", "wait": true}
      ], "signal": 9}},
    {"text": "/subtitlesunreadable", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}, "temp.de.vtt": "the site's not-found page",
                "temp.en.vtt": "the site's not-found page"},
      "steps": [
        {"stdout": "{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} w SubtitlesConvertor\n", "wait": true},
        {"stdout": "{T} m temp.mp4\n"}
      ]}},
    {"text": "/killedinthemetadata", "answer": {
      "files": {"{arg:-o}": {"fixture": "media/clip.mp4"}, "temp.jpg": "the site's cover, not read here"},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.mp4\n{T} d finished 1024 1024 NA NA NA temp.mp4\n{T} w\n", "wait": true},
        {"stderr": "{T} p started Metadata;"}
      ], "signal": 9}},
    {"text": "/killedbeforethemerge", "answer": {
      "files": {"temp.f0.mp4": {"fixture": "media/clip.mp4"}},
      "steps": [
        {"stdout": "{T} d downloading 512 1024 NA NA NA temp.f0.mp4\n{T} d finished 1024 1024 NA NA NA temp.f0.mp4\n{T} w\n", "wait": true},
        {"files": {"temp.f1.m4a": {"fixture": "media/clip.mp4"}},
         "stdout": "{T} d downloading 512 1024 NA NA NA temp.f1.m4a\n{T} d finished 1024 1024 NA NA NA temp.f1.m4a\n{T} w\n", "wait": true},
        {"stderr": "{T} p started Merger;"}
      ], "signal": 9}},
    {"text": "/killedmidway", "answer": {
      "files": {"{arg:-o}": "part of the media"},
      "stdout": "{T} d downloading 400 1000 NA NA NA temp.mp4\n", "signal": 9}},
    {"text": "/subsonly", "answer": {
      "files": {"temp.en.vtt": "WEBVTT"},
      "stdout": "{T} d finished 44 44 NA NA NA temp.en.vtt\n"}}
  ]
})";
    // No error object is passed to fromJson, so a syntax slip anywhere in the text is silent. Qt
    // then yields a null document, and object() on it returns an empty QJsonObject with neither
    // "default" nor "contains". Every lookup in that empty object comes back undefined rather than
    // failing here. After any edit to the text, checking that the result still has both keys is
    // the quickest way to catch a broken quote or a missing comma.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace FakeScripts
