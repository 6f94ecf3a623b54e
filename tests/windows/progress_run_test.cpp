// The progress dialog of long work: its title is never cut short, and Cancel reaches the work.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "widgets/progress_run.h"
#include "offscreen_test_main.h"

namespace {

QProgressDialog* shownProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

}  // namespace

class ProgressRunTest : public QObject {
  Q_OBJECT

 private slots:
  // While the work runs, the dialog shows the whole title; a press on キャンセル tells the work,
  // which ends early, and the dialog says it is cancelling.
  void showsTheWholeTitleAndPassesTheCancelOn() {
    for (const QString& title : {QStringLiteral("サムネイルを作成する"),
                                 QStringLiteral("画像を追加する")}) {
      ProgressRun run(nullptr, title, QStringLiteral("準備しています…"));
      const std::atomic<bool>& cancel = run.cancelFlag();
      int width = 0, titleWidth = 0;
      QString label;
      QTimer::singleShot(50, [&] {
        QProgressDialog* d = shownProgressDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), title);
        width = d->width();
        titleWidth = d->fontMetrics().horizontalAdvance(title);
        d->findChild<QPushButton*>()->click();
        label = d->labelText();
      });
      const bool cancelled = run.run([&] {
        for (int i = 0; i < 1000 && !cancel.load(); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return cancel.load();
      });
      QVERIFY(cancelled);
      // Room for the title and the frame's buttons beside it.
      QVERIFY2(width >= titleWidth + 100, qPrintable(QString::number(width)));
      QCOMPARE(label, QStringLiteral("キャンセルしています…"));
    }
  }
};

FERN_OFFSCREEN_TEST_MAIN(ProgressRunTest)
#include "progress_run_test.moc"
