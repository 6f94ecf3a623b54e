/*
 * Sorts a file into HEIC, AVIF or neither from its first bytes, and maps between those kinds and
 * format names. The functions keep no state.
 */
#include "formats/heif_brands.h"

#include <libheif/heif.h>

#include <algorithm>
#include <array>

namespace album {

namespace {

bool anyOf(const heif_brand2* brands, int count, std::initializer_list<const char*> wanted) {
  return std::any_of(brands, brands + count, [&](heif_brand2 brand) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const char* fourcc) { return brand == heif_fourcc_to_brand(fourcc); });
  });
}

}  // namespace

// Twelve bytes are the least that hold the box size, the "ftyp" mark and the major brand; anything
// shorter is None.
HeifKind heifKindOf(QByteArrayView head) {
  // libheif reads the box from its own size field and stops at the bytes given.
  if (head.size() < 12 || head.sliced(4, 4) != "ftyp") return HeifKind::None;
  const auto* data = reinterpret_cast<const uint8_t*>(head.data());
  // The cap keeps the narrowing to int in range, however much of the file is passed.
  const int size = int(std::min<qsizetype>(head.size(), 4096));
  heif_brand2* brands = nullptr;
  int count = 0;
  const heif_error listed = heif_list_compatible_brands(data, size, &brands, &count);
  if (listed.code != heif_error_Ok || !brands) return HeifKind::None;
  // The major brand counts as one of them, as some writers leave it out of the list.
  std::array<heif_brand2, 1> major = {heif_read_main_brand(data, size)};
  HeifKind kind = HeifKind::None;
  const auto has = [&](std::initializer_list<const char*> wanted) {
    return anyOf(brands, count, wanted) || anyOf(major.data(), 1, wanted);
  };
  if (has({"avif", "avis"}))
    kind = HeifKind::Avif;
  else if (has({"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"}))
    kind = HeifKind::Heic;
  // libheif allocated the list, so it is freed here, after the last `has` has looked at it; a
  // return added above would have to free it too.
  heif_free_list_of_compatible_brands(brands);
  return kind;
}

QByteArray heifFormatName(HeifKind kind) {
  switch (kind) {
    case HeifKind::Heic:
      return QByteArrayLiteral("heic");
    case HeifKind::Avif:
      return QByteArrayLiteral("avif");
    case HeifKind::None:
      break;
  }
  return {};
}

// Accepts "heif" as well, a name that heifFormatName does not produce.
bool isHeifFormat(QByteArrayView format) {
  const QByteArray lower = format.toByteArray().toLower();
  return lower == "heic" || lower == "heif" || lower == "avif";
}

}  // namespace album
