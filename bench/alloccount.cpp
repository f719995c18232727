/*
 * Counts, per thread, the global operator new calls and, separately, the malloc calls and the
 * bytes they ask for, by replacing operator new, operator delete and the C library's malloc. The
 * counters are thread_local and grow only while the current thread's counting flag is set. A
 * CAllocCount records the counters when it is made and turns the flag on; its getters return the
 * growth since then, and its destructor puts the flag back as it found it. operator new takes
 * memory straight from __libc_malloc, so it shows in Count() but never in MallocCount().
 */
#include "alloccount.h"

#include <cstdlib>
#include <new>

// The underlying C library allocator; calling it instead of malloc keeps the replacement malloc
// from calling itself.
extern "C" void* __libc_malloc(std::size_t nSize);

namespace {

thread_local bool t_bCounting = false;
thread_local long long t_nAllocations = 0;
thread_local long long t_nMallocs = 0;
thread_local long long t_nMallocBytes = 0;

void* Allocate(std::size_t nSize)
{
    if (t_bCounting)
        ++t_nAllocations;
    // A zero-byte request asks for one byte, because operator new must return a non-null pointer
    // even for size 0.
    if (void* p = __libc_malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// malloc of the C library, counted: everything else (free, realloc, calloc)
// stays the library's own, which takes these blocks as its own.
extern "C" void* malloc(std::size_t nSize) noexcept
{
    if (t_bCounting) {
        ++t_nMallocs;
        t_nMallocBytes += static_cast<long long>(nSize);
    }
    return __libc_malloc(nSize);
}

void* operator new(std::size_t nSize)
{
    return Allocate(nSize);
}

void* operator new[](std::size_t nSize)
{
    return Allocate(nSize);
}

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    // Allocate reports failure by throwing bad_alloc; the nothrow forms turn any exception into
    // nullptr.
    try {
        return Allocate(nSize);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(nSize);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

CAllocCount::CAllocCount()
    : m_nStart(t_nAllocations), m_nMallocStart(t_nMallocs), m_nBytesStart(t_nMallocBytes), m_bWasCounting(t_bCounting)
{
    // Counting stays on when an outer counter is alive, because the destructor restores
    // m_bWasCounting rather than clearing the flag.
    t_bCounting = true;
}

CAllocCount::~CAllocCount()
{
    t_bCounting = m_bWasCounting;
}

long long CAllocCount::Count() const
{
    // For example, 10 allocations before construction and 13 now gives 3.
    return t_nAllocations - m_nStart;
}

long long CAllocCount::MallocCount() const
{
    return t_nMallocs - m_nMallocStart;
}

long long CAllocCount::MallocBytes() const
{
    return t_nMallocBytes - m_nBytesStart;
}
