/*
 * Checks the one-based growable arrays of doubles, integers, booleans, texts and pointers: element
 * access, insertion, deletion, sorting, stream form, assignment and variant conversion. The
 * helpers at the top turn vectors into arrays and back, so that a whole array is compared in one
 * expectation. Both sorts can carry an index array along; its entries are zero-based origins
 * although the arrays count from one. The byte strings in the stream tests pin the stored layout.
 */
#include "base/Utf8.h"
#include "foundation/HugeArray.h"
#include "foundation/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zav;

namespace {

// Elements are numbered 1 to Count() inclusive, so element i lands at out[i - 1]. An empty array
// gives an empty vector.
std::vector<double> values(const THugeDoubleArray &a)
{
    std::vector<double> out;
    for (int32_t i = 1; i <= a.Count(); ++i)
        out.push_back(a.GetItem(i));
    return out;
}

std::vector<int32_t> values(const THugeLongIntArray &a)
{
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= a.Count(); ++i)
        out.push_back(a.GetItem(i));
    return out;
}

std::vector<std::string> values(const THugeStringArray &a)
{
    std::vector<std::string> out;
    for (int32_t i = 1; i <= a.Count(); ++i)
        out.push_back(a.GetItem(i));
    return out;
}

std::unique_ptr<THugeDoubleArray> doubles(const std::vector<double> &v)
{
    auto a = std::make_unique<THugeDoubleArray>(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        a->SetItem(static_cast<int32_t>(i + 1), v[i]);
    return a;
}

// Setting the count first makes positions 1 to v.size() valid for SetItem. Each is then
// overwritten, so an array used before can be refilled without clearing it.
void fill(THugeStringArray &a, const std::vector<std::string> &v)
{
    a.SetCount(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        a.SetItem(static_cast<int32_t>(i + 1), v[i]);
}

// GetAsVariant is called through the base class, so one helper serves the kinds with variant
// access. Another exception than ERangeError leaves the helper and fails the test.
std::string rangeMessage(const THugeArray &a, int32_t index)
{
    try {
        a.GetAsVariant(index);
    } catch (const ERangeError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(HugeArray, NewElementsAreZeroAndAccessIsRangeChecked)
{
    THugeDoubleArray a(5);
    EXPECT_EQ(values(a), std::vector<double>(5, 0.0));
    EXPECT_EQ(rangeMessage(a, 6), "Double hugearray index out of range (index is 6, max is 5)");
    EXPECT_EQ(rangeMessage(a, 0), "Double hugearray index out of range (index is 0, max is 5)");

    const THugeIntArray ints(1);
    const THugeLongIntArray longs(1);
    const THugeBoolArray bools(1);
    const THugeStringArray strings(1);
    EXPECT_EQ(rangeMessage(ints, 2), "Integer hugearray index out of range (index is 2, max is 1)");
    EXPECT_EQ(rangeMessage(longs, 2), "Longint hugearray index out of range (index is 2, max is 1)");
    EXPECT_EQ(rangeMessage(bools, 2), "Boolean hugearray index out of range (index is 2, max is 1)");
    EXPECT_EQ(rangeMessage(strings, 2), "String hugearray index out of range (index is 2, max is 1)");
    // These two kinds have no variant access for rangeMessage to use, so their own accessors are
    // tried. ItemSlot counts from zero: slot 1 would be the second element of an array of one.
    THugePCharArray pchars(1);
    EXPECT_THROW(pchars.SetItem(2, "x"), ERangeError);
    EXPECT_THROW(pchars.ItemSlot(1), ERangeError);
    THugePointerArray pointers(1);
    EXPECT_THROW(pointers.GetItem(2), ERangeError);
}

TEST(HugeArray, InsertAndDeleteFollowTheirBounds)
{
    auto aOwner = doubles({1, 2, 3, 4, 5});
    THugeDoubleArray &a = *aOwner;
    // Position Count() + 1 appends: with five elements, 6 is the last position at which Insert
    // does anything.
    a.Insert(6, 2);
    EXPECT_EQ(values(a), (std::vector<double>{1, 2, 3, 4, 5, 0, 0}));
    a.Insert(9, 2); // beyond Count + 1: nothing, no error
    EXPECT_EQ(a.Count(), 7);
    a.Insert(2, 1);
    EXPECT_EQ(values(a), (std::vector<double>{1, 0, 2, 3, 4, 5, 0, 0}));

    auto bOwner = doubles({1, 2, 3, 4, 5});
    THugeDoubleArray &b = *bOwner;
    b.Delete(6, 1);
    EXPECT_EQ(b.Count(), 5);
    b.Delete(2, 1);
    EXPECT_EQ(values(b), (std::vector<double>{1, 3, 4, 5}));
    // A count past the end is cut to what is there: {1, 3, 4, 5} has only two elements left from
    // position 3 on.
    b.Delete(3, 10);
    EXPECT_EQ(values(b), (std::vector<double>{1, 3}));
}

// A bad position or count fails before the array changes.
TEST(HugeArray, BadInsertOrDeleteLeavesTheArrayAlone)
{
    auto aOwner = doubles({1, 2, 3});
    THugeDoubleArray &a = *aOwner;
    EXPECT_THROW(a.Insert(0, 2), ERangeError);
    EXPECT_THROW(a.Insert(1, -1), ERangeError);
    EXPECT_THROW(a.Delete(0, 1), ERangeError);
    EXPECT_THROW(a.Delete(1, -2), ERangeError);
    // Three elements plus INT32_MAX do not fit in an int32_t count, so the request must be refused
    // before that sum is used.
    EXPECT_THROW(a.Insert(1, INT32_MAX), ERangeError);
    EXPECT_EQ(values(a), (std::vector<double>{1, 2, 3}));
}

TEST(HugeArray, MergeSortIsStableInBothDirections)
{
    auto aOwner = doubles({3, 1, 2, 1});
    THugeDoubleArray &a = *aOwner;
    THugeLongIntArray index(4);
    // After the index come the first and last position, both inclusive, then ascending, InitIndex
    // and case-sensitive. InitIndex numbers the index from zero before sorting. The two ones start
    // at offsets 1 and 3 and stay in that order, giving {1, 3, 2, 0}.
    a.MergeSort(&index, 1, 4, true, true, false);
    EXPECT_EQ(values(a), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(values(index), (std::vector<int32_t>{1, 3, 2, 0}));

    auto dOwner = doubles({3, 1, 2, 1});
    THugeDoubleArray &d = *dOwner;
    // Descending order is not the ascending result reversed: the ones still come out as 1 before
    // 3.
    d.MergeSort(&index, 1, 4, false, true, false);
    EXPECT_EQ(values(d), (std::vector<double>{3, 2, 1, 1}));
    EXPECT_EQ(values(index), (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST(HugeArray, MergeSortOfAPartLeavesTheRestAlone)
{
    auto aOwner = doubles({9, 5, 4, 0});
    THugeDoubleArray &a = *aOwner;
    THugeLongIntArray index(4);
    // Only positions 2 and 3 are sorted, but InitIndex numbers the whole index, so its outer
    // entries read 0 and 3.
    a.MergeSort(&index, 2, 3, true, true, false);
    EXPECT_EQ(values(a), (std::vector<double>{9, 4, 5, 0}));
    EXPECT_EQ(values(index), (std::vector<int32_t>{0, 2, 1, 3}));

    // Without InitIndex an earlier permutation is carried on.
    a.MergeSort(&index, 1, 4, true, false, false);
    // The index held {0, 2, 1, 3} and moved with the elements: value 0 brought entry 3 from
    // position 4, and value 9 brought entry 0 from position 1. The entries thus still refer to the
    // order before the first sort.
    EXPECT_EQ(values(a), (std::vector<double>{0, 4, 5, 9}));
    EXPECT_EQ(values(index), (std::vector<int32_t>{3, 2, 1, 0}));

    // The index must reach the end of the sorted range, and the range must end within Count(),
    // which is 4 here.
    THugeLongIntArray shortIndex(2);
    EXPECT_THROW(a.MergeSort(&shortIndex, 1, 4, true, true, false), ERangeError);
    EXPECT_THROW(a.MergeSort(nullptr, 1, 5, true, true, false), ERangeError);
}

TEST(HugeArray, StringSortsCompareAsTheyShould)
{
    // With the last argument false, "A" and "a" tie and keep the order they came in. The second
    // fill swaps them to show that the result follows the input.
    THugeStringArray a;
    fill(a, {"b", "A", "a"});
    a.MergeSort(nullptr, 1, 3, true, false, false);
    EXPECT_EQ(values(a), (std::vector<std::string>{"A", "a", "b"}));

    fill(a, {"b", "a", "A"});
    a.MergeSort(nullptr, 1, 3, true, false, false);
    EXPECT_EQ(values(a), (std::vector<std::string>{"a", "A", "b"}));

    // Case-sensitive order is byte order: 0x41 for "A", 0x61 for "a", and 0xC3 after all of ASCII.
    fill(a, {"b", "a", "A", "ab", "\xC3\xA9"});
    a.MergeSort(nullptr, 1, 5, true, false, true);
    EXPECT_EQ(values(a), (std::vector<std::string>{"A", "a", "ab", "b", "\xC3\xA9"}));

    // Letters beyond ASCII fold too: \u00c9 equals \u00e9 and keeps its place.
    fill(a, {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "Zoo", "\xC3\x89" "a"});
    a.MergeSort(nullptr, 1, 4, true, false, false);
    EXPECT_EQ(values(a), (std::vector<std::string>{"Zoo", "\xC3\x89" "a", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"}));
    EXPECT_EQ(CompareTextIgnoreCase("abc", "ABCD"), -1);
    EXPECT_EQ(CompareTextIgnoreCase("\xFF", "\xFF"), 0); // not UTF-8: bytes compare as they are

    fill(a, {"b", "a", "A"});
    // QuickSort takes no case argument and compares case-sensitively. The same input came out of
    // the caseless MergeSort above as "a", "A", "b".
    a.QuickSort(nullptr, false);
    EXPECT_EQ(values(a), (std::vector<std::string>{"A", "a", "b"}));
}

TEST(HugeArray, QuickSortSortsEverySizeAndCarriesTheIndex)
{
    for (int32_t n : {0, 1, 2, 7, 8, 9, 100, 1000}) {
        SCOPED_TRACE(n);
        THugeDoubleArray a(n);
        // 101 is prime, so values repeat only after 101 elements: the runs up to 100 have no ties,
        // while the run of 1000 holds each value nine or ten times.
        for (int32_t i = 1; i <= n; ++i)
            a.SetItem(i, (i * 7919) % 101); // many ties, no order
        const std::vector<double> before = values(a);
        THugeLongIntArray index(n);
        a.QuickSort(&index, true);
        for (int32_t i = 1; i <= n; ++i) {
            if (i > 1) {
                EXPECT_LE(a.GetItem(i - 1), a.GetItem(i));
            }
            // No fixed order of ties is expected from QuickSort, so each index entry is used to
            // look up the original value, which must equal the one now at position i.
            EXPECT_EQ(a.GetItem(i), before[static_cast<size_t>(index.GetItem(i))]);
        }
    }
}

// Texts are moved, not copied, while they are sorted: every text must come
// out whole, in byte order, with the index telling where it came from.
TEST(HugeArray, QuickSortMovesTextsWhole)
{
    for (int32_t n : {0, 1, 2, 8, 9, 100}) {
        SCOPED_TRACE(n);
        THugeStringArray a;
        std::vector<std::string> before;
        for (int32_t i = 0; i < n; ++i)
            before.push_back("text number " + std::to_string((i * 37) % 23) + " that is long enough to live on the heap");
        fill(a, before);
        THugeLongIntArray index(n);
        a.QuickSort(&index, true);
        // Equal texts cannot be told apart, so std::sort serves as the reference although it is
        // not stable.
        std::vector<std::string> expected = before;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(values(a), expected);
        for (int32_t i = 1; i <= n; ++i)
            EXPECT_EQ(a.GetItem(i), before[static_cast<size_t>(index.GetItem(i))]);
    }
}

TEST(HugeArray, KindsWithoutVariantAccessCannotSort)
{
    THugePointerArray p(3);
    THugePCharArray c(3);
    EXPECT_THROW(p.QuickSort(nullptr, false), EAbstractError);
    EXPECT_THROW(c.MergeSort(nullptr, 1, 3, true, false, true), EAbstractError);
}

TEST(HugeArray, StreamFormIsCountThenElements)
{
    TMemoryStream empty;
    THugeDoubleArray().SaveToStream(empty);
    EXPECT_EQ(empty.Bytes(), std::string(4, '\0'));
    THugeDoubleArray three(3);
    empty.SetPosition(0);
    three.LoadFromStream(empty);
    EXPECT_EQ(three.Count(), 0);

    // The four arrays are stored back to back with nothing between them, so each load must take
    // exactly the bytes its save wrote.
    TMemoryStream s;
    THugeIntArray ints(2);
    ints.SetItem(1, 1);
    ints.SetItem(2, -2);
    ints.SaveToStream(s);
    THugeBoolArray bools(2);
    bools.SetItem(2, true);
    bools.SaveToStream(s);
    THugeStringArray strings;
    fill(strings, {"abc", ""});
    strings.SaveToStream(s);
    THugePCharArray pchars(2);
    pchars.SetItem(1, "x");
    pchars.SaveToStream(s);
    // Counts and lengths take four bytes, low byte first. The integers make 4 + 2 x 4 = 12 bytes,
    // the booleans 4 + 2 = 6, the texts 4 + 7 + 4 = 15, and the PChars 4 + 5 + 4 = 13, the unset
    // one being written as length zero. The total is passed explicitly because the literal
    // contains zero bytes.
    EXPECT_EQ(s.Bytes(), std::string("\x02\0\0\0\x01\0\0\0\xFE\xFF\xFF\xFF"
                                     "\x02\0\0\0\x00\x01"
                                     "\x02\0\0\0\x03\0\0\0abc\0\0\0\0"
                                     "\x02\0\0\0\x01\0\0\0x\0\0\0\0",
                                     12 + 6 + 15 + 13));

    s.SetPosition(0);
    THugeIntArray ints2;
    THugeBoolArray bools2;
    THugeStringArray strings2;
    THugePCharArray pchars2;
    ints2.LoadFromStream(s);
    bools2.LoadFromStream(s);
    strings2.LoadFromStream(s);
    pchars2.LoadFromStream(s);
    EXPECT_EQ(ints2.GetItem(2), -2);
    EXPECT_TRUE(bools2.GetItem(2));
    EXPECT_EQ(values(strings2), (std::vector<std::string>{"abc", ""}));
    EXPECT_STREQ(pchars2.GetItem(1), "x");
    EXPECT_EQ(s.Remaining(), 0);
}

// A damaged count or length is refused before anything is allocated.
TEST(HugeArray, DamagedStreamCountsAreReadErrors)
{
    const std::vector<std::string> damaged = {
        std::string("\xFF\xFF\xFF\xFF", 4), // negative count
        std::string("\x00\x00\x00\x10", 4), // 268 million doubles, none there
        std::string("\x02\0\0\0\x01\0\0\0", 8), // the doubles are cut short
    };
    for (const std::string &bytes : damaged) {
        TMemoryStream s(bytes);
        THugeDoubleArray a(1);
        EXPECT_THROW(a.LoadFromStream(s), EReadError);
    }
    // The length claims 0x7FFFFFFF bytes where three follow. The literal is split before abc
    // because those letters would otherwise be read as more digits of the hex escape.
    TMemoryStream longText(std::string("\x01\0\0\0\xFF\xFF\xFF\x7F" "abc", 11));
    THugeStringArray strings;
    EXPECT_THROW(strings.LoadFromStream(longText), EReadError);
}

TEST(HugeArray, PointersNeverReachTheStream)
{
    int object = 0;
    THugePointerArray p(2);
    p.SetItem(1, &object);
    TMemoryStream s;
    p.SaveToStream(s);
    // Four bytes of count, then four zero bytes for each element, set or null.
    EXPECT_EQ(s.Bytes(), std::string("\x02\0\0\0\0\0\0\0\0\0\0\0", 12));
    s.SetPosition(0);
    THugePointerArray loaded(1);
    loaded.SetItem(1, &object);
    loaded.LoadFromStream(s);
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetItem(1), nullptr);
}

TEST(HugeArray, PCharArrayOwnsCopiesOfItsTexts)
{
    THugePCharArray a(3);
    char text[] = "abc";
    a.SetItem(1, text);
    text[0] = 'z';
    EXPECT_STREQ(a.GetItem(1), "abc");
    a.SetItem(2, "second");
    // The inserted element is null, and "abc" moves to position 2, which is slot 1 as ItemSlot
    // counts from zero.
    a.Insert(1, 1);
    EXPECT_EQ(a.GetItem(1), nullptr);
    EXPECT_STREQ(a.ItemSlot(1), "abc");
    a.Delete(1, 2);
    EXPECT_STREQ(a.GetItem(1), "second");
    a.SetItem(1, nullptr);
    EXPECT_EQ(a.GetItem(1), nullptr);
}

TEST(HugeArray, AssignCopiesOnlyTheSameKind)
{
    auto sourceOwner = doubles({1, 2});
    THugeDoubleArray &source = *sourceOwner;
    THugeDoubleArray target(5);
    target.Assign(source);
    EXPECT_EQ(values(target), (std::vector<double>{1, 2}));

    // Long-integer and string arrays refuse Assign even from themselves; texts are copied with
    // AssignSkipping instead.
    THugeIntArray ints;
    THugeLongIntArray longs;
    THugeStringArray strings;
    EXPECT_THROW(ints.Assign(source), EConvertError);
    EXPECT_THROW(longs.Assign(longs), EConvertError);
    EXPECT_THROW(strings.Assign(strings), EConvertError);
    try {
        ints.Assign(source);
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "Cannot assign a THugeDoubleArray to a THugeIntArray");
    }
}

// With skip flags the copy holds the kept texts and nothing after them.
TEST(HugeArray, AssignSkippingLeavesNoStaleTail)
{
    THugeStringArray source;
    fill(source, {"a", "b", "c", "d"});
    THugeStringArray target;
    fill(target, {"1", "2", "3", "4", "5"});
    target.AssignSkipping(source, nullptr);
    EXPECT_EQ(values(target), values(source));

    // Flag i belongs to source element i, so "b" and "c" are dropped. The kept texts close up and
    // the target shrinks from five elements to two.
    THugeBoolArray skip(4);
    skip.SetItem(2, true);
    skip.SetItem(3, true);
    fill(target, {"1", "2", "3", "4", "5"});
    target.AssignSkipping(source, &skip);
    EXPECT_EQ(values(target), (std::vector<std::string>{"a", "d"}));

    // The flags must cover all four source elements, and this is checked before the target
    // changes.
    THugeBoolArray shortSkip(2);
    EXPECT_THROW(target.AssignSkipping(source, &shortSkip), ERangeError);
    EXPECT_EQ(values(target), (std::vector<std::string>{"a", "d"}));
    THugeDoubleArray notStrings;
    EXPECT_THROW(target.AssignSkipping(notStrings, nullptr), EConvertError);
}

TEST(HugeArray, VariantAccessConvertsToTheElementType)
{
    THugeIntArray ints(1);
    ints.SetAsVariant(1, TVariant(2.5));
    EXPECT_EQ(ints.GetItem(1), 2); // halves to even
    THugeDoubleArray d(1);
    d.SetAsVariant(1, TVariant(std::string("1.25")));
    EXPECT_EQ(std::get<double>(d.GetAsVariant(1)), 1.25);
    EXPECT_THROW(d.SetAsVariant(1, TVariant(std::string("x"))), EConvertError);
    THugeStringArray s(1);
    s.SetAsVariant(1, TVariant(int32_t{42}));
    EXPECT_EQ(s.GetItem(1), "42");
    THugePointerArray p(1);
    EXPECT_THROW(p.GetAsVariant(1), EAbstractError);
}

// The permutation of a long run with many ties is exactly the stable one.
TEST(HugeArray, MergeSortMatchesAStableReference)
{
    for (bool ascending : {true, false}) {
        constexpr int32_t n = 1000;
        THugeDoubleArray a(n);
        std::vector<int32_t> expected(n);
        for (int32_t i = 0; i < n; ++i) {
            a.SetItem(i + 1, (i * 37) % 11);
            expected[static_cast<size_t>(i)] = i;
        }
        const std::vector<double> before = values(a);
        // The strict comparison leaves ties in input order in both directions. A stable
        // permutation is unique, so the whole index can be compared, which an unstable sort would
        // not allow.
        std::stable_sort(expected.begin(), expected.end(), [&](int32_t x, int32_t y) {
            return ascending ? before[static_cast<size_t>(x)] < before[static_cast<size_t>(y)]
                             : before[static_cast<size_t>(x)] > before[static_cast<size_t>(y)];
        });
        THugeLongIntArray index(n);
        a.MergeSort(&index, 1, n, ascending, true, false);
        EXPECT_EQ(values(index), expected);
    }
}
