// Counts the calls of the global operator new that the current thread makes
// while a CAllocCount lives (the benchmark replaces operator new for this),
// and, apart, the calls of malloc and the bytes they ask for (Qt allocates
// image pixels with malloc). Other threads, such as the simulator's, are not
// counted.
#pragma once

class CAllocCount {
public:
    CAllocCount();
    ~CAllocCount();
    CAllocCount(const CAllocCount&) = delete;
    CAllocCount& operator=(const CAllocCount&) = delete;

    long long Count() const;
    long long MallocCount() const;
    long long MallocBytes() const;

private:
    long long m_nStart;
    long long m_nMallocStart;
    long long m_nBytesStart;
    bool m_bWasCounting;
};
