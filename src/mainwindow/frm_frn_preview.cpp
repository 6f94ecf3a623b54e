// The preview of frmFRN: the browser pane with its address box and "更新" (RefreshThumb), the
// thumbnail box with the page cursor (ThumbView), the page box's Enter, the drop of a page
// address on the thumbnail and the list's Click handling.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

#include "generate/list_page.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_probe.h"
#include "mainwindow/frm_frn.h"
#include "mainwindow/list_page_refresh.h"
#include "mainwindow/twips.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "preview/browser_pane.h"
#include "preview/thumbnail_loader.h"
#include "settings/settings_store.h"

namespace {

constexpr double kThumbBoxSide = 1575;  // twips

}  // namespace

QString frmFRN::listPageAddress() const {
  return joinPath(outputFolder(), header() + QStringLiteral("-list.html"));
}

void frmFRN::RefreshThumb(int dousa) {
  if (dousa != 1 && dousa != 3) return;
  if (outputFolder().isEmpty()) return;
  DummyControl(m_list, m_settings.rowWidth());
  if (dousa == 1) {
    txtURL->setText(listPageAddress() + u'#' + txtPage->text());
    if (txtURL->text().startsWith(QStringLiteral("./")))
      txtURL->setText(appFolder() + txtURL->text().mid(2));
  }
  // Written off this thread; the preview follows once the page is whole . A
  // list page that cannot be written leaves the pane to show what the browser shows for it.
  if (!m_listRefresh) {
    m_listRefresh = new ListPageRefresh(this);
    connect(m_listRefresh, &ListPageRefresh::ready, this,
            [this](const QString& address, bool reloadOnly) {
              if (reloadOnly)
                reloadPreview();
              else
                navigatePreview(address, true);
            });
  }
  m_listRefresh->request({appFolder(), m_settings, collectFields(), m_list.entries(),
                          m_list.PageCount, txtURL->text(), dousa == 3});
}

bool frmFRN::listPageRefreshing() const { return m_listRefresh && m_listRefresh->busy(); }

void frmFRN::cmdRefreshClick() { RefreshThumb(1); }

void frmFRN::cmdViewClick() {
  txtURL->setText(listPageAddress());
  navigatePreview(txtURL->text(), false);
}

void frmFRN::txtURLEnter() { navigatePreview(txtURL->text(), false); }

void frmFRN::clearThumbnail() {
  // A picture still loading for the entry shown before is dropped when it arrives.
  m_thumbLoader->cancel();
  imgThumb->clear();
}

void frmFRN::hidePageCursor() { showPageCursor(false); }

void frmFRN::showPageCursor(bool visible) {
  txtPage->setVisible(visible);
  lblTotalPages->setVisible(visible);
}

void frmFRN::ThumbView() {
  // The load under way is dropped only where no picture follows: asking again for the same
  // picture lets that load (or the picture just shown) answer, and a new one makes it stale.
  imgThumb->clear();
  const int current = m_list.currentIndex();
  const QString filePart =
      current >= 0 && current < m_list.count() ? GetFN(m_list.entry(current)) : QString();
  if (filePart.isEmpty() || isSpecialEntry(filePart)) {
    clearThumbnail();
    hidePageCursor();
    return;
  }
  const std::optional<QString> path = AlbumPaths::ofOutputFolder(outputFolder()).picture(filePart);
  if (!path || !FileExists(*path)) {
    clearThumbnail();
    hidePageCursor();
    return;
  }
  // The picture's proportions come from its header; a file that is no picture leaves the box
  // empty and the cursor hidden.
  HeaderPictureProbe probe;
  const std::optional<QSize> shown = probe.size(*path);
  if (!shown) {
    clearThumbnail();
    hidePageCursor();
    return;
  }
  showPageCursor(true);
  const float w = float(twips(shown->width()));
  const float h = float(twips(shown->height()));
  const float r = h > w ? float(kThumbBoxSide) / h : float(kThumbBoxSide) / w;
  imgThumb->resize(std::max(1, px(r * w)), std::max(1, px(r * h)));
  placeThumbnail();
  loadThumbnail(*path);
  imgThumb->setVisible(true);
  lblTotalPages->setText(u'/' + QString::number(m_list.PageCount));
  txtPage->setText(QString::number(SearchFN(m_list, current) + 1));
}

void frmFRN::txtPageEnter() {
  double n = leadingNumber(txtPage->text());
  if (n > m_list.PageCount) n = m_list.PageCount;
  if (n < 1) n = 1;
  UnSelect(m_list);
  const long page = std::lrint(n - 1);  // halves to the even one
  if (page >= 0 && page < long(m_list.PageIndex.size()) && page < m_list.PageCount) {
    const int row = m_list.PageIndex[size_t(page)];
    if (row >= 0 && row < m_list.count()) m_list.setSelected(row, true);
  }
  txtURL->setText(listPageAddress() + u'#' + txtPage->text());
  navigatePreview(txtURL->text(), false);
}

void frmFRN::thumbnailDropped(const QString& text) {
  const QString name = GetBaseName(text.section(u'\n', 0, 0).section(u'\r', 0, 0));
  for (int i = 0; i < m_list.count(); ++i) {
    if (GetBaseName(GetFN(m_list.entry(i))) != name) continue;
    UnSelect(m_list);
    m_list.setSelected(i, true);
    return;
  }
}

void frmFRN::lstImagesClick() {
  if (!m_list.isEnabled()) return;
  ThumbView();
  RefreshThumb(m_settings.refreshMode());
}
