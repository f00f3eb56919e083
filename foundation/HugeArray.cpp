/*
 * Implements the typed arrays that share 1-based item numbers over 0-based vectors: assignment,
 * conversion from variants, stream forms and two sorts. The base class raises errors for
 * operations a kind does not support and checks sort arguments in PrepareSort. Each sort method
 * calls that first, then hands raw storage and an optional index array to the templates at the
 * top, which move both in step. Code that replaces m_data must keep m_count equal to its size,
 * since range checks, saving and sorting rely on the count.
 */
#include "foundation/HugeArray.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "foundation/StreamHelpers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <utility>

namespace zav {

namespace {

// Stable top-down merge sort of data[lo..hi] (0-based, inclusive).
// inOrder(a, b) tells whether a may stand before b; on a tie the left run
// goes first. index, when given, moves along with the data.
template <typename Elem, typename InOrder>
class MergeSorter {
public:
    // length is the size of the whole array, not of the part to sort, because the buffers use the
    // same positions as the data.
    MergeSorter(Elem *data, int32_t *index, int32_t length, InOrder inOrder)
        : m_data(data), m_index(index), m_temp(static_cast<size_t>(length)), m_inOrder(inOrder)
    {
        if (index)
            m_tempIndex.resize(static_cast<size_t>(length));
    }

    void sort(int32_t lo, int32_t hi)
    {
        // Up to 12 elements go to insertion sort. A run 0..12 has 13, so it is split at 6 into
        // 0..6 and 7..12.
        if (hi - lo < SmallRun) {
            insertionSort(lo, hi);
            return;
        }
        const int32_t mid = lo + (hi - lo) / 2;
        sort(lo, mid);
        sort(mid + 1, hi);
        merge(lo, mid, hi);
    }

private:
    // Short runs sort faster by insertion, which is stable too: an element
    // moves left only past elements that may not stand before it.
    static constexpr int32_t SmallRun = 12;

    void insertionSort(int32_t lo, int32_t hi)
    {
        for (int32_t j = lo + 1; j <= hi; ++j) {
            if (m_inOrder(m_data[j - 1], m_data[j]))
                continue;
            // The element is lifted out so that larger ones can shift right into the gap. Its
            // index entry travels the same way; moving one without the other would break the link
            // between them.
            Elem moving = std::move(m_data[j]);
            const int32_t movingIndex = m_index ? m_index[j] : 0;
            int32_t i = j;
            for (; i > lo && !m_inOrder(m_data[i - 1], moving); --i) {
                m_data[i] = std::move(m_data[i - 1]);
                if (m_index)
                    m_index[i] = m_index[i - 1];
            }
            m_data[i] = std::move(moving);
            if (m_index)
                m_index[i] = movingIndex;
        }
    }

    // Moves rather than copies, so the source slot holds no usable value until merge writes the
    // result back.
    void take(int32_t from, int32_t to)
    {
        m_temp[static_cast<size_t>(to)] = std::move(m_data[from]);
        if (m_index)
            m_tempIndex[static_cast<size_t>(to)] = m_index[from];
    }

    void merge(int32_t lo, int32_t mid, int32_t hi)
    {
        // Runs already in order need no merging.
        if (m_inOrder(m_data[mid], m_data[mid + 1]))
            return;
        int32_t i = lo;
        int32_t j = mid + 1;
        int32_t k = lo;
        // Asking whether the left element may stand first settles ties in its favour. Runs 2, 5
        // and 2, 3 give 2 (left), 2 (right), 3, 5.
        while (i <= mid && j <= hi) {
            if (m_inOrder(m_data[i], m_data[j]))
                take(i++, k++);
            else
                take(j++, k++);
        }
        while (i <= mid)
            take(i++, k++);
        while (j <= hi)
            take(j++, k++);
        for (k = lo; k <= hi; ++k) {
            m_data[k] = std::move(m_temp[static_cast<size_t>(k)]);
            if (m_index)
                m_index[k] = m_tempIndex[static_cast<size_t>(k)];
        }
    }

    Elem *m_data;
    int32_t *m_index;
    std::vector<Elem> m_temp;
    std::vector<int32_t> m_tempIndex;
    InOrder m_inOrder;
};

// lo and hi arrive 1-based and inclusive: 3 and 5 sort data[2] to data[4] and leave the rest
// alone.
template <typename Elem, typename InOrder>
void mergeSort(Elem *data, int32_t *index, int32_t count, int32_t lo, int32_t hi, InOrder inOrder)
{
    MergeSorter<Elem, InOrder>(data, index, count, inOrder).sort(lo - 1, hi - 1);
}

// Non-recursive quicksort with median-of-three partitioning, insertion
// sort of parts up to 7 elements and an explicit stack of bounds, over the
// 1-based positions 1..count; less is the element order.
template <typename Elem, typename Less>
void quickSort(Elem *data, int32_t *index, int32_t count, Less less)
{
    // Nothing to move, and an empty array may have no storage at all.
    if (count < 2)
        return;
    // Positions are 1-based; they are mapped to the 0-based storage at each
    // access, never by a pointer placed before the storage.
    struct Positions {
        Elem *data;
        Elem &operator[](int32_t p) const { return data[p - 1]; }
    };
    struct IndexPositions {
        int32_t *index;
        explicit operator bool() const { return index != nullptr; }
        int32_t &operator[](int32_t p) const { return index[p - 1]; }
    };
    const Positions a{data};
    const IndexPositions idx{index};
    auto swapAt = [&](int32_t p, int32_t q) {
        std::swap(a[p], a[q]);
        if (idx)
            std::swap(idx[p], idx[q]);
    };
    constexpr int StackSize = 50;
    int32_t stack[StackSize];
    int top = 0;
    int32_t l = 1;
    int32_t ir = count;
    for (;;) {
        // Parts of at most 7 elements are finished here. The inner loop may run below l, but it
        // stops there by itself, since no element left of this part is greater than one inside it.
        if (ir - l < 7) {
            for (int32_t j = l + 1; j <= ir; ++j) {
                Elem pivot = std::move(a[j]);
                const int32_t pivotIndex = idx ? idx[j] : 0;
                int32_t i = j - 1;
                for (; i >= 1 && less(pivot, a[i]); --i) {
                    a[i + 1] = std::move(a[i]);
                    if (idx)
                        idx[i + 1] = idx[i];
                }
                a[i + 1] = std::move(pivot);
                if (idx)
                    idx[i + 1] = pivotIndex;
            }
            if (top == 0)
                return;
            // Bounds come off in the reverse of the order they were pushed, upper before lower.
            ir = stack[--top];
            l = stack[--top];
            continue;
        }
        // The middle element, the first and the last are arranged so that a[l + 1] <= a[l] <=
        // a[ir]. The median becomes the pivot at l, and its two neighbours in order act as stops:
        // a[ir] ends the first upward scan and a[l + 1] the downward ones, so neither needs a
        // bounds test.
        const int32_t k = l + (ir - l) / 2;
        swapAt(k, l + 1);
        if (less(a[ir], a[l + 1]))
            swapAt(l + 1, ir);
        if (less(a[ir], a[l]))
            swapAt(l, ir);
        if (less(a[l], a[l + 1]))
            swapAt(l + 1, l);
        int32_t i = l + 1;
        int32_t j = ir;
        Elem pivot = std::move(a[l]);
        const int32_t pivotIndex = idx ? idx[l] : 0;
        // Both scans also stop at elements equal to the pivot. Swapping these looks wasteful but
        // keeps the parts balanced when there are many duplicates. It also means equal elements
        // may change order, so this sort is not stable.
        for (;;) {
            do
                ++i;
            while (less(a[i], pivot));
            do
                --j;
            while (less(pivot, a[j]));
            if (j < i)
                break;
            swapAt(i, j);
        }
        // The scans have crossed, so a[j] belongs to the lower part and can take the pivot's old
        // place. The pivot then stands at its final position j and is left out of both parts.
        a[l] = std::move(a[j]);
        a[j] = std::move(pivot);
        if (idx) {
            idx[l] = idx[j];
            idx[j] = pivotIndex;
        }
        // Each waiting part takes two entries, so 25 parts fit. The test comes before the push,
        // which would otherwise write past the array.
        if (top + 2 > StackSize)
            throw ERangeError("Quicksort stack overflow");
        // The larger part waits on the stack and the smaller is sorted next. Each nested level
        // thus has at most half the elements, which holds the stack depth to the logarithm of the
        // count.
        if (ir - i + 1 >= j - l) {
            stack[top++] = i;
            stack[top++] = ir;
            ir = j - 1;
        } else {
            stack[top++] = l;
            stack[top++] = j - 1;
            l = i;
        }
    }
}

[[noreturn]] void variantTypeError(const char *target)
{
    throw EConvertError(Format("Could not convert variant into type (%s)", target));
}

// Text counts only if the whole of it is a number: "1.5" gives 1.5, while "1.5x", " 1.5" and empty
// text raise EConvertError. from_chars ignores the locale, so the decimal sign is a point. A
// variant holding none of the four kinds ends in the same error.
double variantToDouble(const TVariant &value)
{
    if (const auto *i = std::get_if<int32_t>(&value))
        return *i;
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    if (const auto *b = std::get_if<bool>(&value))
        return *b ? 1.0 : 0.0;
    if (const auto *s = std::get_if<std::string>(&value)) {
        double result = 0;
        const char *end = s->data() + s->size();
        const auto [ptr, ec] = std::from_chars(s->data(), end, result);
        if (ec == std::errc() && ptr == end)
            return result;
    }
    variantTypeError("Double");
}

void convertVariant(const TVariant &value, double &out)
{
    out = variantToDouble(value);
}

void convertVariant(const TVariant &value, int32_t &out)
{
    // Integers are taken directly; everything else goes through double and is rounded, so the text
    // "2.6" gives 3.
    if (const auto *i = std::get_if<int32_t>(&value))
        out = *i;
    else
        out = Round(variantToDouble(value));
}

void convertVariant(const TVariant &value, bool &out)
{
    if (const auto *b = std::get_if<bool>(&value)) {
        out = *b;
        return;
    }
    // Only these four spellings are words. Other text must be a number, so "0" is false, "2" is
    // true and "yes" raises EConvertError.
    if (const auto *s = std::get_if<std::string>(&value)) {
        if (*s == "True" || *s == "true") {
            out = true;
            return;
        }
        if (*s == "False" || *s == "false") {
            out = false;
            return;
        }
    }
    out = variantToDouble(value) != 0.0;
}

std::string variantToString(const TVariant &value)
{
    if (const auto *s = std::get_if<std::string>(&value))
        return *s;
    if (const auto *i = std::get_if<int32_t>(&value))
        return std::to_string(*i);
    // Fifteen digits keep 0.1 as "0.1" instead of showing its binary error, at the price that some
    // doubles do not read back exactly.
    if (const auto *d = std::get_if<double>(&value))
        return Format("%.15g", *d);
    if (const auto *b = std::get_if<bool>(&value))
        return *b ? "True" : "False";
    // A variant holding none of these kinds becomes empty text; unlike the numeric conversions,
    // this one raises nothing.
    return {};
}

} // namespace

// ---- THugeArray ----

void THugeArray::RangeError(int64_t index) const
{
    throw ERangeError(Format("%s hugearray index out of range (index is %lld, max is %d)", KindName(),
                             static_cast<long long>(index), m_count));
}

// Does not return. The Assign methods rely on this, as they use the cast pointer right after the
// call without another test.
void THugeArray::CannotAssign(const THugeArray &source) const
{
    throw EConvertError(Format("Cannot assign a %s to a %s", source.ClassName(), ClassName()));
}

// Refuses every source; kinds that can copy override it.
void THugeArray::Assign(const THugeArray &source)
{
    CannotAssign(source);
}

TVariant THugeArray::GetAsVariant(int32_t) const
{
    throw EAbstractError();
}

void THugeArray::SetAsVariant(int32_t, const TVariant &)
{
    throw EAbstractError();
}

void THugeArray::MergeSort(THugeLongIntArray *, int32_t, int32_t, bool, bool, bool)
{
    throw EAbstractError();
}

void THugeArray::QuickSort(THugeLongIntArray *, bool)
{
    throw EAbstractError();
}

// Returns true when there is something to sort. The index is filled before that test, so even an
// array of one element gets a valid one.
bool THugeArray::PrepareSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool initIndex) const
{
    if (indexArray && initIndex) {
        int32_t *index = indexArray->Data();
        // The entries are 0-based although items are numbered from 1. After sorting 30, 10, 20 the
        // index reads 1, 2, 0: the old storage place of each element.
        for (int32_t i = 0; i < indexArray->Count(); ++i)
            index[i] = i;
    }
    if (lo >= hi)
        return false;
    CheckIndex(lo);
    CheckIndex(hi);
    // The sorts move index entries up to hi without checking, so a shorter index array is sent to
    // its own GetItem with the position it lacks.
    if (indexArray && indexArray->Count() < hi)
        indexArray->GetItem(hi);
    return true;
}

// A null result tells the sort templates to move the data alone.
int32_t *THugeArray::IndexData(THugeLongIntArray *indexArray)
{
    return indexArray ? indexArray->Data() : nullptr;
}

// ---- THugeScalarArray ----

template <typename T, typename Stored>
void THugeScalarArray<T, Stored>::SetAsVariant(int32_t index, const TVariant &value)
{
    // Converted before the item is touched, so a failed conversion leaves the array as it was.
    T converted{};
    convertVariant(value, converted);
    SetItem(index, converted);
}

template <typename T, typename Stored>
void THugeScalarArray<T, Stored>::SaveToStream(TStream &stream) const
{
    // The elements follow the count as one raw block in their memory layout, so the stored type
    // fixes the stream format.
    stream.WriteInt32(this->m_count);
    stream.WriteBuffer(this->m_data.data(), static_cast<int64_t>(this->m_count) * sizeof(Stored));
}

template <typename T, typename Stored>
void THugeScalarArray<T, Stored>::LoadFromStream(TStream &stream)
{
    const int32_t count = stream.ReadCheckedCount(sizeof(Stored));
    this->SetCount(count);
    stream.ReadBuffer(this->m_data.data(), static_cast<int64_t>(count) * sizeof(Stored));
    // Any nonzero byte becomes 1. Sorting compares the stored bytes, so two true values such as 1
    // and 255 would otherwise count as different.
    if constexpr (std::is_same_v<T, bool>) {
        for (Stored &flag : this->m_data)
            flag = flag != 0 ? 1 : 0;
    }
}

template <typename T, typename Stored>
void THugeScalarArray<T, Stored>::MergeSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool ascending,
                                            bool initIndex, bool)
{
    if (!this->PrepareSort(indexArray, lo, hi, initIndex))
        return;
    Stored *data = this->m_data.data();
    int32_t *index = this->IndexData(indexArray);
    // Both orders accept equality, which keeps ties in place. Building the descending order by
    // negating <= would reverse equal elements.
    if (ascending)
        mergeSort(data, index, this->m_count, lo, hi, [](const Stored &a, const Stored &b) { return a <= b; });
    else
        mergeSort(data, index, this->m_count, lo, hi, [](const Stored &a, const Stored &b) { return a >= b; });
}

template <typename T, typename Stored>
void THugeScalarArray<T, Stored>::QuickSort(THugeLongIntArray *indexArray, bool initIndex)
{
    // The result can be ignored because quickSort returns at once for fewer than two elements; the
    // call is made for the index filling and the length check.
    this->PrepareSort(indexArray, 1, this->m_count, initIndex);
    quickSort(this->m_data.data(), this->IndexData(indexArray), this->m_count,
              [](const Stored &a, const Stored &b) { return a < b; });
}

// The template bodies live in this source file, so other files can link only against the kinds
// instantiated here. Bools are stored as bytes, giving plain storage that can be streamed and
// sorted through a pointer.
template class THugeScalarArray<double, double>;
template class THugeScalarArray<int32_t, int32_t>;
template class THugeScalarArray<bool, uint8_t>;

// ---- Assign of the kinds that copy ----

void THugeDoubleArray::Assign(const THugeArray &source)
{
    // The cast accepts the same kind or one derived from it; no values are converted between
    // kinds.
    const auto *other = dynamic_cast<const THugeDoubleArray *>(&source);
    if (!other)
        CannotAssign(source);
    m_data = other->m_data;
    m_count = other->m_count;
}

void THugeIntArray::Assign(const THugeArray &source)
{
    const auto *other = dynamic_cast<const THugeIntArray *>(&source);
    if (!other)
        CannotAssign(source);
    m_data = other->m_data;
    m_count = other->m_count;
}

void THugeBoolArray::Assign(const THugeArray &source)
{
    const auto *other = dynamic_cast<const THugeBoolArray *>(&source);
    if (!other)
        CannotAssign(source);
    m_data = other->m_data;
    m_count = other->m_count;
}

void THugePointerArray::Assign(const THugeArray &source)
{
    const auto *other = dynamic_cast<const THugePointerArray *>(&source);
    if (!other)
        CannotAssign(source);
    m_data = other->m_data;
    m_count = other->m_count;
}

// ---- THugePCharArray ----

const char *THugePCharArray::GetItem(int32_t index) const
{
    CheckIndex(index);
    return m_data[static_cast<size_t>(index - 1)].get();
}

// Stores a private copy including the closing zero, or null for null. The copy is complete before
// the old text is released, so text may point into the item being replaced.
void THugePCharArray::SetItem(int32_t index, const char *text)
{
    CheckIndex(index);
    std::unique_ptr<char[]> copy;
    if (text) {
        const size_t size = std::strlen(text) + 1;
        copy = std::make_unique<char[]>(size);
        std::memcpy(copy.get(), text, size);
    }
    m_data[static_cast<size_t>(index - 1)] = std::move(copy);
}

const char *THugePCharArray::ItemSlot(int32_t i) const
{
    // Takes a 0-based place but reports it 1-based, so place -1 is shown as index 0. Widening
    // before adding 1 prevents overflow at the largest int32.
    if (i < 0 || i >= m_count)
        RangeError(static_cast<int64_t>(i) + 1);
    return m_data[static_cast<size_t>(i)].get();
}

void THugePCharArray::SaveToStream(TStream &stream) const
{
    stream.WriteInt32(m_count);
    // The stream form has no null: such items are written as empty text and come back as an empty
    // string.
    for (const auto &text : m_data)
        WriteStrToStream(stream, text ? std::string(text.get()) : std::string());
}

void THugePCharArray::LoadFromStream(TStream &stream)
{
    const int32_t count = stream.ReadCheckedCount(4);
    SetCount(count);
    for (int32_t i = 1; i <= count; ++i)
        SetItem(i, ReadStrFromStream(stream).c_str());
}

// ---- THugePointerArray ----

void THugePointerArray::SaveToStream(TStream &stream) const
{
    stream.WriteInt32(m_count);
    // Addresses mean nothing in another run, so four zero bytes stand for each item whatever the
    // pointer size.
    const std::vector<char> zeros(static_cast<size_t>(m_count) * 4, 0);
    stream.WriteBuffer(zeros.data(), static_cast<int64_t>(zeros.size()));
}

void THugePointerArray::LoadFromStream(TStream &stream)
{
    const int32_t count = stream.ReadCheckedCount(4);
    SetCount(count);
    // The stored bytes are skipped, not read, and every item becomes null. The skip must match the
    // four bytes per item written by SaveToStream, or whatever follows would be read from the
    // wrong place.
    stream.Seek(static_cast<int64_t>(count) * 4, TSeekOrigin::Current);
    std::fill(m_data.begin(), m_data.end(), nullptr);
}

// ---- THugeStringArray ----

void THugeStringArray::AssignSkipping(const THugeArray &source, const THugeBoolArray *skipFlags)
{
    const auto *other = dynamic_cast<const THugeStringArray *>(&source);
    if (!other)
        CannotAssign(source);
    if (!skipFlags) {
        m_data = other->m_data;
        m_count = other->m_count;
        return;
    }
    // The loop reads the flags unchecked, so too short a flag array is sent to its own GetItem
    // first.
    if (skipFlags->Count() < other->m_count)
        skipFlags->GetItem(other->m_count);
    // Collected apart from m_data, so the source may be this same array.
    decltype(m_data) kept;
    kept.reserve(static_cast<size_t>(other->m_count));
    const uint8_t *skip = skipFlags->Data();
    for (int32_t i = 0; i < other->m_count; ++i) {
        if (!skip[i])
            kept.push_back(other->m_data[static_cast<size_t>(i)]);
    }
    m_data = std::move(kept);
    m_count = static_cast<int32_t>(m_data.size());
}

void THugeStringArray::SetAsVariant(int32_t index, const TVariant &value)
{
    SetItem(index, variantToString(value));
}

void THugeStringArray::SaveToStream(TStream &stream) const
{
    stream.WriteInt32(m_count);
    for (const std::string &text : m_data)
        WriteStrToStream(stream, text);
}

void THugeStringArray::LoadFromStream(TStream &stream)
{
    const int32_t count = stream.ReadCheckedCount(4);
    SetCount(count);
    for (std::string &text : m_data)
        text = ReadStrFromStream(stream);
}

void THugeStringArray::MergeSort(THugeLongIntArray *indexArray, int32_t lo, int32_t hi, bool ascending,
                                 bool initIndex, bool caseSensitive)
{
    if (!PrepareSort(indexArray, lo, hi, initIndex))
        return;
    std::string *data = m_data.data();
    int32_t *index = IndexData(indexArray);
    // Reversing the sign of the comparison gives descending order while ties stay 0 and so keep
    // their order. For "b" before "a" the comparison is positive, and the sign -1 makes it
    // acceptable.
    const int sign = ascending ? 1 : -1;
    if (caseSensitive)
        mergeSort(data, index, m_count, lo, hi,
                  [sign](const std::string &a, const std::string &b) { return sign * a.compare(b) <= 0; });
    else
        mergeSort(data, index, m_count, lo, hi, [sign](const std::string &a, const std::string &b) {
            return sign * CompareTextIgnoreCase(a, b) <= 0;
        });
}

// Always ascending and case-sensitive by byte value, so "B" comes before "a". Use MergeSort where
// equal strings must keep their order in the index.
void THugeStringArray::QuickSort(THugeLongIntArray *indexArray, bool initIndex)
{
    PrepareSort(indexArray, 1, m_count, initIndex);
    quickSort(m_data.data(), IndexData(indexArray), m_count,
              [](const std::string &a, const std::string &b) { return a.compare(b) < 0; });
}

} // namespace zav
