// Why a transfer failed, in the user's language: libcurl's own texts are English, so each of its
// error codes gets a Japanese reason here, and the library's words only ever follow in brackets.
#pragma once

#include <QString>

namespace album {

// The Japanese reason for a libcurl error code (CURLcode); a code this table does not know (one
// a newer libcurl added) gets a general reason that names the number.
QString transferReason(int curlCode);

// The message of a failure: reason, then the library's own detail in brackets when it has one.
QString withDetail(const QString& reason, const QString& detail);

}  // namespace album
