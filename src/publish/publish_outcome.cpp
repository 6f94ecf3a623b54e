/*
 * Picks the closing sentence: a reason for stopping comes first, and the counts are told only
 * without one.
 */
#include "publish/publish_outcome.h"

namespace album {

QString publishOutcome(const PublishReport& report) {
  if (!report.stopped.isEmpty()) return report.stopped;
  if (report.complete()) return QStringLiteral("公開しました（%1）").arg(report.counts());
  return QStringLiteral("公開しましたが、送れなかったか削除できなかったファイルがあります（%1）")
      .arg(report.counts());
}

}  // namespace album
