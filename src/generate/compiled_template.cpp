#include "generate/compiled_template.h"

#include <algorithm>
#include <atomic>

#include "platform/cp932.h"

namespace album {

namespace {

bool isSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }
// The escapes of stray bytes are single units of their own, never half of a pair.
bool isStrayByte(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

// The characters of a text by their low six bits: a text lacking a bit of the token's surely
// does not hold the token.
quint64 characterBits(QStringView text) {
  quint64 bits = 0;
  for (QChar c : text) bits |= quint64(1) << (c.unicode() & 63);
  return bits;
}

bool hasPairHalf(QStringView text) {
  for (QChar c : text)
    if (isSurrogate(c.unicode()) && !isStrayByte(c.unicode())) return true;
  return false;
}

std::atomic<quint64> g_serials{0};

}  // namespace

CompiledTemplate::CompiledTemplate(QString text)
    : m_serial(++g_serials), m_text(std::move(text)) {
  // Code page 932 encodes character by character, so the bytes of any run of characters are
  // the bytes of the whole between the offsets of its ends.
  const qsizetype n = m_text.size();
  m_byteAt.resize(n + 1);
  m_bytes.reserve(n + n / 2);
  const char16_t* u = reinterpret_cast<const char16_t*>(m_text.utf16());
  qsizetype i = 0;
  while (i < n) {
    m_byteAt[i] = m_bytes.size();
    if (u[i] < 0x80) {
      m_bytes += char(u[i]);
      ++i;
      continue;
    }
    const qsizetype width =
        QChar::isHighSurrogate(u[i]) && i + 1 < n && QChar::isLowSurrogate(u[i + 1]) ? 2 : 1;
    m_bytes += encodeCp932(QStringView(u + i, width)).bytes;
    if (width == 2) m_byteAt[i + 1] = m_bytes.size();
    i += width;
  }
  m_byteAt[n] = m_bytes.size();
}

const std::vector<qsizetype>& CompiledTemplate::occurrences(const QString& token) const {
  const std::lock_guard lock(m_occurrencesLock);
  auto it = m_occurrences.find(token);
  if (it != m_occurrences.end()) return it->second;
  std::vector<qsizetype> starts;
  for (qsizetype at = m_text.indexOf(token); at >= 0; at = m_text.indexOf(token, at + 1))
    starts.push_back(at);
  return m_occurrences.emplace(token, std::move(starts)).first->second;
}

std::vector<CompiledTemplate::Piece> CompiledTemplate::pieces(
    const std::vector<Replacement>& steps) const {
  std::vector<Piece> current{{0, m_text.size(), -1}};
  if (m_text.isEmpty()) current.clear();
  // Working space kept for the thread: a run renders thousands of pages, each with a dozen
  // steps, and would otherwise allocate it anew for every step of every page.
  thread_local std::vector<qsizetype> starts;  // where each piece begins in the page
  thread_local std::vector<qsizetype> found;
  thread_local std::vector<qsizetype> chosen;
  thread_local std::vector<Piece> next;
  thread_local QString window;
  // The occurrences of each step's token, as this thread last looked them up: the steps come
  // in the same order page after page, and the shared table is behind a lock.
  struct Remembered {
    quint64 serial = 0;
    QString token;
    const std::vector<qsizetype>* starts = nullptr;
  };
  thread_local std::vector<Remembered> remembered;
  if (remembered.size() < steps.size()) remembered.resize(steps.size());
  // A value is searched again by every later step; most of them cannot hold the token at all.
  thread_local std::vector<quint64> valueBits;
  valueBits.resize(steps.size());
  for (size_t step = 0; step < steps.size(); ++step)
    valueBits[step] = characterBits(steps[step].value);

  auto view = [&](const Piece& p) {
    const QString& source = p.value < 0 ? m_text : steps[size_t(p.value)].value;
    return QStringView(source).mid(p.begin, p.end - p.begin);
  };

  for (size_t step = 0; step < steps.size(); ++step) {
    const QString& token = steps[step].token;
    const qsizetype L = token.size();
    if (L == 0 || current.empty()) continue;
    // Which characters the token holds, by their low six bits: a character whose bit is clear
    // is surely not in it, which settles most borders without searching the token.
    const quint64 inToken = characterBits(token);
    auto mayHold = [&](QChar c) {
      return (inToken >> (c.unicode() & 63) & 1) != 0 && token.contains(c);
    };

    starts.resize(current.size() + 1);
    starts[0] = 0;
    for (size_t k = 0; k < current.size(); ++k)
      starts[k + 1] = starts[k] + (current[k].end - current[k].begin);
    const qsizetype total = starts.back();

    // Every occurrence in the page: inside a piece of the template (known in advance), inside
    // a piece of a value, or across the border of two pieces.
    found.clear();
    Remembered& known = remembered[step];
    if (known.serial != m_serial || known.token != token)
      known = {m_serial, token, &occurrences(token)};
    const std::vector<qsizetype>& inTemplate = *known.starts;
    for (size_t k = 0; k < current.size(); ++k) {
      const Piece& p = current[k];
      if (p.value < 0) {
        auto it = std::lower_bound(inTemplate.begin(), inTemplate.end(), p.begin);
        for (; it != inTemplate.end() && *it + L <= p.end; ++it)
          found.push_back(starts[k] + (*it - p.begin));
      } else if ((inToken & ~valueBits[size_t(p.value)]) == 0) {
        const QStringView v = view(p);
        for (qsizetype at = v.indexOf(token); at >= 0; at = v.indexOf(token, at + 1))
          found.push_back(starts[k] + at);
      }
      if (k == 0 || L == 1) continue;
      // Across the border before piece k: starts within L-1 before it. The token must hold
      // both characters that meet there, which most borders fail at once.
      if (!mayHold(view(current[k - 1]).back()) || !mayHold(view(p).front())) continue;
      const qsizetype border = starts[k];
      const qsizetype from = std::max<qsizetype>(0, border - L + 1);
      const qsizetype to = std::min(total, border + L - 1);
      window.clear();
      size_t j = k;
      while (j > 0 && starts[j] > from) --j;
      for (; j < current.size() && starts[j] < to; ++j) {
        const qsizetype a = std::max(from, starts[j]), b = std::min(to, starts[j + 1]);
        window += view(current[j]).mid(a - starts[j], b - a);
      }
      for (qsizetype at = window.indexOf(token); at >= 0 && from + at < border;
           at = window.indexOf(token, at + 1))
        found.push_back(from + at);
    }
    if (found.empty()) continue;

    // Left to right without overlap, as one scan of the whole text finds them.
    std::sort(found.begin(), found.end());
    chosen.clear();
    qsizetype free = 0;
    for (qsizetype s : found)
      if (s >= free) {
        chosen.push_back(s);
        free = s + L;
      }

    // Cut the occurrences out and put the value in their place.
    next.clear();
    const bool hasValue = !steps[step].value.isEmpty();
    const Piece inserted{0, steps[step].value.size(), int(step)};
    size_t c = 0;
    qsizetype skipUntil = 0;
    for (size_t k = 0; k < current.size(); ++k) {
      const qsizetype gs = starts[k], ge = starts[k + 1];
      const Piece& p = current[k];
      auto keep = [&](qsizetype a, qsizetype b) {
        if (b > a) next.push_back({p.begin + (a - gs), p.begin + (b - gs), p.value});
      };
      qsizetype cur = std::max(gs, skipUntil);
      while (c < chosen.size() && chosen[c] < ge) {
        const qsizetype s = chosen[c], e = s + L;
        keep(cur, s);
        if (hasValue) next.push_back(inserted);
        skipUntil = e;
        cur = std::max(cur, e);
        ++c;
        if (e > ge) break;
      }
      keep(std::min(cur, ge), ge);
    }
    current.swap(next);
  }
  return current;
}

QString CompiledTemplate::renderText(const std::vector<Replacement>& steps,
                                     std::vector<TemplateRun>* runs) const {
  QString out;
  out.reserve(m_text.size() + 256);
  if (runs) runs->clear();
  for (const Replacement& step : steps)
    if (hasPairHalf(step.token)) runs = nullptr;
  for (const Piece& p : pieces(steps)) {
    if (runs && p.value < 0) runs->push_back({out.size(), p.begin, p.end - p.begin});
    const QString& source = p.value < 0 ? m_text : steps[size_t(p.value)].value;
    out += QStringView(source).mid(p.begin, p.end - p.begin);
  }
  return out;
}

QByteArray CompiledTemplate::renderBytes(const std::vector<Replacement>& steps) const {
  // A search text that is half of a surrogate pair could cut a character in two; such pages
  // take the plain way.
  for (const Replacement& step : steps)
    if (hasPairHalf(step.token)) {
      QString text = m_text;
      applySteps(text, steps);
      return encodeCp932(text).bytes;
    }
  QByteArray out;
  out.reserve(m_bytes.size() + 256);
  for (const Piece& p : pieces(steps)) {
    if (p.value < 0)
      out.append(m_bytes.constData() + m_byteAt[p.begin], m_byteAt[p.end] - m_byteAt[p.begin]);
    else
      appendCp932(out, QStringView(steps[size_t(p.value)].value).mid(p.begin, p.end - p.begin));
  }
  return out;
}

}  // namespace album
