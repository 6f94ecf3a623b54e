// The program's one way of cutting text into lines, for bytes and for decoded text alike: a line
// ends at LF, and a CR right before that LF belongs to the line ending. A last line without a
// line ending counts; the end right after a line ending gives no further line.
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>
#include <type_traits>

namespace album {

// Reads lines one by one from a view it does not own; the text must outlive the reader.
template <typename View>
class LineReader {
 public:
  explicit LineReader(View text) : m_text(text) {}

  // The next line without its ending, or nothing past the end of the text.
  std::optional<View> next() {
    if (m_pos >= m_text.size()) return std::nullopt;
    const qsizetype lf = m_text.indexOf(Char('\n'), m_pos);
    const qsizetype end = lf < 0 ? m_text.size() : lf;
    qsizetype stop = end;
    if (lf >= 0 && stop > m_pos && m_text[stop - 1] == Char('\r')) --stop;
    const View line = m_text.sliced(m_pos, stop - m_pos);
    m_pos = end + 1;
    return line;
  }

 private:
  using Char = std::conditional_t<std::is_same_v<View, QStringView>, char16_t, char>;

  View m_text;
  qsizetype m_pos = 0;
};

}  // namespace album
