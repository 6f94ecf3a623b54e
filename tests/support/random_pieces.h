// Inputs made of pieces picked at random, the same ones for a seed on every run: for the tests
// that hold a fast path against the plain one over many shapes of text.
#pragma once

#include <QString>
#include <iterator>
#include <random>

class RandomPieces {
 public:
  explicit RandomPieces(unsigned seed) : m_random(seed) {}

  // A number from low to high, both included.
  template <typename N>
  N between(N low, N high) {
    return std::uniform_int_distribution<N>(low, high)(m_random);
  }
  // One element of an array.
  template <typename Array>
  auto pick(const Array& array) {
    return array[between<size_t>(0, std::size(array) - 1)];
  }
  // From fewest to most pieces of the array, one after the other.
  template <typename Array>
  QString text(const Array& pieces, int fewest, int most) {
    QString out;
    for (int n = between(fewest, most); n > 0; --n) out += pick(pieces);
    return out;
  }

 private:
  std::mt19937 m_random;
};
