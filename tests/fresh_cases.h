// A fixture for tests that walk a table of cases or run several sections,
// each of which must start on a freshly set-up fixture. The test framework
// sets the fixture up once before the test and tears it down once after;
// in between, `restart()` tears it down and sets it up again, and
// `for (const Case& c : fresh(cases))` does so between two cases (never
// before the first nor after the last), so that every setup is matched by
// one teardown and none runs over the state of another.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <vector>

class FreshCasesTest : public ::testing::Test {
protected:
    void restart() {
        TearDown();
        SetUp();
    }

    template <class Iterator>
    class FreshIterator {
    public:
        FreshIterator(Iterator at, Iterator end, FreshCasesTest* fixture) : at_(at), end_(end), fixture_(fixture) {}
        decltype(auto) operator*() const { return *at_; }
        FreshIterator& operator++() {
            if (++at_ != end_) fixture_->restart();
            return *this;
        }
        bool operator!=(const FreshIterator& other) const { return at_ != other.at_; }

    private:
        Iterator at_, end_;
        FreshCasesTest* fixture_;
    };
    template <class Iterator>
    struct FreshRange {
        Iterator first, last;
        FreshCasesTest* fixture;
        FreshIterator<Iterator> begin() const { return {first, last, fixture}; }
        FreshIterator<Iterator> end() const { return {last, last, fixture}; }
    };
    // A braced list dies with the full expression that holds it, before the
    // loop body runs: the range keeps a copy.
    template <class Case>
    struct FreshList {
        std::vector<Case> cases;
        FreshCasesTest* fixture;
        FreshIterator<typename std::vector<Case>::const_iterator> begin() const {
            return {cases.begin(), cases.end(), fixture};
        }
        FreshIterator<typename std::vector<Case>::const_iterator> end() const {
            return {cases.end(), cases.end(), fixture};
        }
    };

    template <class Cases>
    auto fresh(const Cases& cases) {
        return FreshRange<decltype(std::begin(cases))>{std::begin(cases), std::end(cases), this};
    }
    template <class Case>
    FreshList<Case> fresh(std::initializer_list<Case> cases) {
        return {std::vector<Case>(cases), this};
    }
};
