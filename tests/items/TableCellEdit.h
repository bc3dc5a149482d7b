#pragma once

namespace itemstest {

// Sets a table cell for one test and puts it back.
template <class Row, class Value>
class Cell {
 public:
  Cell(const Row* row, Value Row::*field, Value value)
      : row_(const_cast<Row*>(row)), field_(field), saved_(row_->*field) {
    row_->*field_ = value;
  }
  ~Cell() { row_->*field_ = saved_; }
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

 private:
  Row* row_;
  Value Row::*field_;
  Value saved_;
};

}  // namespace itemstest
