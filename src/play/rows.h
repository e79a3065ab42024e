// A set of held logical input rows: the keys a scripted player holds in one program frame.
#pragma once

#include <initializer_list>

class Rows {
  public:
    Rows() = default;
    Rows(std::initializer_list<int> rows) {
        for (int r : rows) bits_ |= 1u << r;
    }
    bool has(int row) const { return (bits_ >> row) & 1u; }
    Rows with(int row) const {
        Rows r = *this;
        r.bits_ |= 1u << row;
        return r;
    }
    Rows without(int row) const {
        Rows r = *this;
        r.bits_ &= ~(1u << row);
        return r;
    }
    unsigned bits() const { return bits_; }
    bool operator==(const Rows&) const = default;

  private:
    unsigned bits_ = 0;
};
