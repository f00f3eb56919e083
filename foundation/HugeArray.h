#pragma once

#include "base/Exceptions.h"
#include "base/LargeBlockAllocator.h"
#include "foundation/Stream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zav {

// Value of any element kind, for code that handles every kind alike.
using TVariant = std::variant<std::monostate, int32_t, double, bool, std::string>;

// Raised by an operation that a kind does not have (the sorts and the
// variant access of the PChar and Pointer kinds).
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception("Abstract Error") {}
};

class THugeLongIntArray;
class THugeBoolArray;

// Growable array with 1-based, range-checked access: valid indexes are
// 1..Count(). An index outside raises ERangeError with the message
// "<kind> hugearray index out of range (index is <i>, max is <Count>)".
// Elements are stored contiguously; new positions are zero (0, 0.0,
// false, null or the empty string).
class THugeArray {
public:
    virtual ~THugeArray() = default;
    THugeArray(const THugeArray &) = delete;
    THugeArray &operator=(const THugeArray &) = delete;

    int32_t Count() const { return m_count; }
    virtual const char *ClassName() const = 0;
    // Name of the element kind in range messages ("Double", "String", ...).
    virtual const char *KindName() const = 0;
    virtual int32_t ElementSize() const = 0;

    // Keeps the elements below the new count; added ones are zero.
    virtual void SetCount(int32_t newCount) = 0;
    // Opens n zero elements at index; index Count()+1 appends, a higher
    // index does nothing. Index and count are checked before anything
    // changes.
    virtual void Insert(int32_t index, int32_t n) = 0;
    // Removes n elements from index on (fewer when the run passes the
    // end); an index beyond Count() does nothing.
    virtual void Delete(int32_t index, int32_t n) = 0;

    // Count-prefixed stream form: int32 count, then the elements.
    virtual void SaveToStream(TStream &stream) const = 0;
    // Counts and lengths are checked against the bytes that remain before
    // anything is allocated; a bad one is EReadError.
    virtual void LoadFromStream(TStream &stream) = 0;

    // Copies a source of the same class; any other source raises
    // EConvertError ("Cannot assign a ... to a ...").
    virtual void Assign(const THugeArray &source);

    virtual TVariant GetAsVariant(int32_t index) const;
    virtual void SetAsVariant(int32_t index, const TVariant &value);

    // Stable merge sort of lo..hi (1-based, inclusive). With an index
    // array and initIndex, the index array is first set so that element i
    // holds i-1 (all of it); every move of an element moves the index
    // element at the same position along, so afterwards it holds the
    // 0-based former positions. caseSensitive matters for strings only.
    virtual void MergeSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool ascending,
                           bool initIndex, bool caseSensitive);
    // Ascending, unstable sort of the whole array (median-of-three
    // quicksort); strings compare by byte value.
    virtual void QuickSort(THugeLongIntArray *indexArray, bool initIndex);

protected:
    THugeArray() = default;
    [[noreturn]] void RangeError(int64_t index) const;
    void CheckIndex(int32_t index) const
    {
        if (index < 1 || index > m_count)
            RangeError(index);
    }
    [[noreturn]] void CannotAssign(const THugeArray &source) const;
    // The checks shared by the two sorts; false when there is nothing to
    // sort.
    bool PrepareSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool initIndex) const;
    static int32_t *IndexData(THugeLongIntArray *indexArray);

    int32_t m_count = 0;
};

// Storage and resizing shared by every kind.
template <typename Elem>
class THugeArrayOf : public THugeArray {
public:
    void SetCount(int32_t newCount) override
    {
        if (newCount < 0)
            RangeError(newCount);
        if (newCount == m_count)
            return;
        m_data.resize(static_cast<size_t>(newCount));
        m_count = newCount;
    }

    void Insert(int32_t index, int32_t n) override
    {
        if (!InsertWanted(index, n))
            return;
        const auto oldCount = static_cast<size_t>(m_count);
        const auto at = static_cast<size_t>(index - 1);
        m_data.resize(oldCount + static_cast<size_t>(n));
        if (at < oldCount) {
            std::move_backward(m_data.begin() + at, m_data.begin() + oldCount, m_data.end());
            for (size_t i = at; i < at + static_cast<size_t>(n); ++i)
                m_data[i] = Elem{};
        }
        m_count += n;
    }

    // Insert with the new elements holding value, each written once.
    void InsertFilled(int32_t index, int32_t n, const Elem &value)
    {
        if (!InsertWanted(index, n))
            return;
        m_data.insert(m_data.begin() + (index - 1), static_cast<size_t>(n), value);
        m_count += n;
    }

    void Delete(int32_t index, int32_t n) override
    {
        if (n < 0)
            RangeError(n);
        if (index < 1)
            RangeError(index);
        if (n == 0 || index > m_count)
            return;
        const int64_t end = std::min<int64_t>(static_cast<int64_t>(index) - 1 + n, m_count);
        m_data.erase(m_data.begin() + (index - 1), m_data.begin() + end);
        m_count = static_cast<int32_t>(m_data.size());
    }

protected:
    // Insert's checks; false when there is nothing to do.
    bool InsertWanted(int32_t index, int32_t n) const
    {
        if (n < 0)
            RangeError(n);
        if (index < 1)
            RangeError(index);
        if (n == 0 || index > m_count + 1)
            return false;
        if (static_cast<int64_t>(m_count) + n > INT32_MAX)
            RangeError(static_cast<int64_t>(m_count) + n);
        return true;
    }

    explicit THugeArrayOf(int32_t count)
    {
        SetCount(count);
    }

    // A million cases take few pages: see TLargeBlockAllocator.
    TLargeVector<Elem> m_data;
};

// The kinds held by value with a fixed-width stream form: doubles,
// 32-bit integers and booleans (stored as bytes 0 and 1).
template <typename T, typename Stored>
class THugeScalarArray : public THugeArrayOf<Stored> {
public:
    T GetItem(int32_t index) const
    {
        this->CheckIndex(index);
        return static_cast<T>(this->m_data[static_cast<size_t>(index - 1)]);
    }
    void SetItem(int32_t index, T value)
    {
        this->CheckIndex(index);
        this->m_data[static_cast<size_t>(index - 1)] = static_cast<Stored>(value);
    }
    // Position 0 holds element 1; for loops over many elements.
    const Stored *Data() const { return this->m_data.data(); }
    Stored *Data() { return this->m_data.data(); }

    int32_t ElementSize() const override { return sizeof(Stored); }
    TVariant GetAsVariant(int32_t index) const override { return TVariant(GetItem(index)); }
    void SetAsVariant(int32_t index, const TVariant &value) override;
    void SaveToStream(TStream &stream) const override;
    void LoadFromStream(TStream &stream) override;
    void MergeSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool ascending, bool initIndex,
                   bool caseSensitive) override;
    void QuickSort(THugeLongIntArray *indexArray, bool initIndex) override;

protected:
    using THugeArrayOf<Stored>::THugeArrayOf;
};

class THugeDoubleArray : public THugeScalarArray<double, double> {
public:
    explicit THugeDoubleArray(int32_t count = 0) : THugeScalarArray(count) {}
    const char *ClassName() const override { return "THugeDoubleArray"; }
    const char *KindName() const override { return "Double"; }
    void Assign(const THugeArray &source) override;
};

class THugeIntArray : public THugeScalarArray<int32_t, int32_t> {
public:
    explicit THugeIntArray(int32_t count = 0) : THugeScalarArray(count) {}
    const char *ClassName() const override { return "THugeIntArray"; }
    const char *KindName() const override { return "Integer"; }
    void Assign(const THugeArray &source) override;
};

// 32-bit integers too; the kind of the sort permutations.
class THugeLongIntArray : public THugeScalarArray<int32_t, int32_t> {
public:
    explicit THugeLongIntArray(int32_t count = 0) : THugeScalarArray(count) {}
    const char *ClassName() const override { return "THugeLongIntArray"; }
    const char *KindName() const override { return "Longint"; }
};

class THugeBoolArray : public THugeScalarArray<bool, uint8_t> {
public:
    explicit THugeBoolArray(int32_t count = 0) : THugeScalarArray(count) {}
    const char *ClassName() const override { return "THugeBoolArray"; }
    const char *KindName() const override { return "Boolean"; }
    void Assign(const THugeArray &source) override;
};

// Zero-terminated texts owned by the array: storing a text stores a copy,
// storing nullptr leaves the position null. Null streams as length 0.
class THugePCharArray : public THugeArrayOf<std::unique_ptr<char[]>> {
public:
    explicit THugePCharArray(int32_t count = 0) : THugeArrayOf(count) {}
    const char *ClassName() const override { return "THugePCharArray"; }
    const char *KindName() const override { return "PChar"; }
    int32_t ElementSize() const override { return sizeof(char *); }

    const char *GetItem(int32_t index) const;
    void SetItem(int32_t index, const char *text);
    // The slot of 0-based position i, checked against 0..Count()-1.
    const char *ItemSlot(int32_t i) const;

    void SaveToStream(TStream &stream) const override;
    void LoadFromStream(TStream &stream) override;
};

// Pointers the array does not own. Addresses mean nothing in a file, so
// the stream form keeps its four bytes per element but holds zeros, and
// loading gives null pointers.
class THugePointerArray : public THugeArrayOf<void *> {
public:
    explicit THugePointerArray(int32_t count = 0) : THugeArrayOf(count) {}
    const char *ClassName() const override { return "THugePointerArray"; }
    const char *KindName() const override { return "Pointer"; }
    int32_t ElementSize() const override { return sizeof(void *); }

    void *GetItem(int32_t index) const
    {
        CheckIndex(index);
        return m_data[static_cast<size_t>(index - 1)];
    }
    void SetItem(int32_t index, void *pointer)
    {
        CheckIndex(index);
        m_data[static_cast<size_t>(index - 1)] = pointer;
    }

    void Assign(const THugeArray &source) override;
    void SaveToStream(TStream &stream) const override;
    void LoadFromStream(TStream &stream) override;
};

class THugeStringArray : public THugeArrayOf<std::string> {
public:
    explicit THugeStringArray(int32_t count = 0) : THugeArrayOf(count) {}
    const char *ClassName() const override { return "THugeStringArray"; }
    const char *KindName() const override { return "String"; }
    int32_t ElementSize() const override { return sizeof(std::string); }

    const std::string &GetItem(int32_t index) const
    {
        CheckIndex(index);
        return m_data[static_cast<size_t>(index - 1)];
    }
    void SetItem(int32_t index, std::string text)
    {
        CheckIndex(index);
        m_data[static_cast<size_t>(index - 1)] = std::move(text);
    }

    // Copies a string array. With skip flags (one per source element,
    // at least as many as the source holds), flagged elements are left out
    // and the count becomes the number copied.
    void AssignSkipping(const THugeArray &source, const THugeBoolArray *skipFlags);

    TVariant GetAsVariant(int32_t index) const override { return TVariant(GetItem(index)); }
    void SetAsVariant(int32_t index, const TVariant &value) override;
    void SaveToStream(TStream &stream) const override;
    void LoadFromStream(TStream &stream) override;
    // Without caseSensitive, texts compare with case ignored.
    void MergeSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool ascending, bool initIndex,
                   bool caseSensitive) override;
    void QuickSort(THugeLongIntArray *indexArray, bool initIndex) override;
};

} // namespace zav
