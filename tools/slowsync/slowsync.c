// Preloaded (LD_PRELOAD), this makes every sync of a file as slow as on a
// busy hard disk, a USB stick or a home on the network: fsync, fdatasync,
// syncfs, sync_file_range and sync wait TW_SLOWSYNC_MS milliseconds (none
// when unset) before the system's call. Each call is noted with the thread
// that made it and the file, so that a test can tell who waited for the
// disk and how often a file was synced; the functions below read the notes,
// and a hook of the test's is called as each sync begins.
#define _GNU_SOURCE
#include "slowsync.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static struct tw_sync_record* g_records;
static int g_count;
static int g_capacity;
static atomic_int g_delayMs = -1;
static atomic_int g_running;
static _Atomic(tw_sync_hook) g_hook;

static int delayMs(void)
{
    int ms = atomic_load(&g_delayMs);
    if (ms < 0) {
        const char* text = getenv("TW_SLOWSYNC_MS");
        ms = text ? atoi(text) : 0;
        if (ms < 0)
            ms = 0;
        atomic_store(&g_delayMs, ms);
    }
    return ms;
}

static void note(int fd, int call, struct tw_sync_record* out)
{
    struct tw_sync_record r;
    memset(&r, 0, sizeof r);
    r.tid = (long)syscall(SYS_gettid);
    r.call = call;
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0) {
        r.dev = (unsigned long long)st.st_dev;
        r.ino = (unsigned long long)st.st_ino;
        r.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    if (fd >= 0) {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, r.path, sizeof r.path - 1);
        r.path[n > 0 ? n : 0] = '\0';
    }
    pthread_mutex_lock(&g_lock);
    if (g_count == g_capacity) {
        const int capacity = g_capacity ? g_capacity * 2 : 256;
        struct tw_sync_record* grown = realloc(g_records, (size_t)capacity * sizeof *grown);
        if (grown) {
            g_records = grown;
            g_capacity = capacity;
        }
    }
    if (g_count < g_capacity)
        g_records[g_count++] = r;
    pthread_mutex_unlock(&g_lock);
    *out = r;
}

static void slowDown(int fd, int call)
{
    struct tw_sync_record r;
    note(fd, call, &r);
    atomic_fetch_add(&g_running, 1);
    const tw_sync_hook hook = atomic_load(&g_hook);
    if (hook)
        hook(&r);
    const int ms = delayMs();
    struct timespec left = {ms / 1000, (long)(ms % 1000) * 1000000L};
    while (ms > 0 && nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    atomic_fetch_sub(&g_running, 1);
}

static void* real(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

int fsync(int fd)
{
    static int (*next)(int);
    if (!next)
        next = (int (*)(int))real("fsync");
    const int saved = errno;
    slowDown(fd, TW_SYNC_FSYNC);
    errno = saved;
    return next(fd);
}

int fdatasync(int fd)
{
    static int (*next)(int);
    if (!next)
        next = (int (*)(int))real("fdatasync");
    const int saved = errno;
    slowDown(fd, TW_SYNC_FDATASYNC);
    errno = saved;
    return next(fd);
}

int syncfs(int fd)
{
    static int (*next)(int);
    if (!next)
        next = (int (*)(int))real("syncfs");
    const int saved = errno;
    slowDown(fd, TW_SYNC_SYNCFS);
    errno = saved;
    return next(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t nbytes, unsigned int flags)
{
    static int (*next)(int, off64_t, off64_t, unsigned int);
    if (!next)
        next = (int (*)(int, off64_t, off64_t, unsigned int))real("sync_file_range");
    const int saved = errno;
    slowDown(fd, TW_SYNC_RANGE);
    errno = saved;
    return next(fd, offset, nbytes, flags);
}

void sync(void)
{
    static void (*next)(void);
    if (!next)
        next = (void (*)(void))real("sync");
    slowDown(-1, TW_SYNC_ALL);
    next();
}

int tw_slowsync_count(void)
{
    pthread_mutex_lock(&g_lock);
    const int n = g_count;
    pthread_mutex_unlock(&g_lock);
    return n;
}

int tw_slowsync_record(int index, struct tw_sync_record* out)
{
    pthread_mutex_lock(&g_lock);
    const int found = index >= 0 && index < g_count;
    if (found)
        *out = g_records[index];
    pthread_mutex_unlock(&g_lock);
    return found;
}

int tw_slowsync_running(void)
{
    return atomic_load(&g_running);
}

void tw_slowsync_set_delay_ms(int ms)
{
    atomic_store(&g_delayMs, ms < 0 ? 0 : ms);
}

void tw_slowsync_set_hook(tw_sync_hook hook)
{
    atomic_store(&g_hook, hook);
}
