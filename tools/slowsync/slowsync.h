#ifndef TW_SLOWSYNC_H
#define TW_SLOWSYNC_H

// What the preloaded slowsync library notes of each sync, and how to read it
// (through dlsym: the library is not linked, it is preloaded).

#define TW_SYNC_FSYNC 1
#define TW_SYNC_FDATASYNC 2
#define TW_SYNC_SYNCFS 3
#define TW_SYNC_RANGE 4
#define TW_SYNC_ALL 5

#ifdef __cplusplus
extern "C" {
#endif

struct tw_sync_record
{
    long tid;                    // the thread that called
    unsigned long long dev;      // the synced file (0 for sync())
    unsigned long long ino;
    long long mtimeNs;           // when the file was last written: tells apart files that reuse a freed inode
    int call;                    // TW_SYNC_*
    char path[512];              // as /proc names the descriptor: an unnamed file is "<folder>/#<inode> (deleted)"
};

// Calls noted so far; a call is noted as it begins, before its wait.
int tw_slowsync_count(void);
// Copies note index; 0 when there is none.
int tw_slowsync_record(int index, struct tw_sync_record* out);
// Calls inside their wait now.
int tw_slowsync_running(void);
void tw_slowsync_set_delay_ms(int ms);
// Called on the syncing thread as each sync begins, before its wait (null:
// none), so that a test can ask there what waits while that thread syncs.
typedef void (*tw_sync_hook)(const struct tw_sync_record* record);
void tw_slowsync_set_hook(tw_sync_hook hook);

#ifdef __cplusplus
}
#endif

#endif
