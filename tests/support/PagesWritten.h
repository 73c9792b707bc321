#pragma once

// Memory this thread has written, to be written again later: the faults the
// second write costs this thread tell whether the process was forked in
// between. A fork marks every page copy-on-write, and each thread then takes
// a fault at its next write to each page, long after the child has started.

#include <cstddef>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

class PagesWritten
{
public:
    static constexpr size_t kPages = 4096;

    PagesWritten()
    {
        m_page = size_t(::sysconf(_SC_PAGESIZE));
        m_memory = ::mmap(nullptr, size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_memory == MAP_FAILED) {
            m_memory = nullptr;
            return;
        }
        // One fault per small page, whatever the system does with large ones.
        ::madvise(m_memory, size(), MADV_NOHUGEPAGE);
        writeAll(1);
    }
    ~PagesWritten()
    {
        if (m_memory)
            ::munmap(m_memory, size());
    }
    PagesWritten(const PagesWritten&) = delete;
    PagesWritten& operator=(const PagesWritten&) = delete;

    bool valid() const { return m_memory != nullptr; }

    // Writes every page again; returns the page faults that cost this thread.
    long faultsOnRewrite()
    {
        const long before = faults();
        writeAll(2);
        return faults() - before;
    }

private:
    size_t size() const { return kPages * m_page; }
    void writeAll(char v)
    {
        auto* bytes = static_cast<volatile char*>(m_memory);
        for (size_t i = 0; i < kPages; ++i)
            bytes[i * m_page] = v;
    }
    static long faults()
    {
        rusage u{};
        ::getrusage(RUSAGE_THREAD, &u);
        return u.ru_minflt + u.ru_majflt;
    }

    void* m_memory = nullptr;
    size_t m_page = 4096;
};
