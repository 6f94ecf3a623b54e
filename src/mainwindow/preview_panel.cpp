#include "mainwindow/preview_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <cmath>

#include "generate/list_page.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_probe.h"
#include "widgets/designed_controls.h"
#include "widgets/drop_target.h"
#include "mainwindow/window_frame.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "preview/browser_pane.h"
#include "mainwindow/list_page_refresh.h"
#include "widgets/thumbnail_loader.h"
#include "settings/template_folder.h"

using namespace album;

using namespace designed;

namespace {

// The square the thumbnail is centred in, in twips: a little inside the box's own place.
constexpr double kThumbBoxSide = kThumbnailBoxSide;
constexpr double kThumbBoxTop = 5300;
constexpr double kThumbBoxLeft = kPaneEdge - 1785;

}  // namespace

PreviewPanel::PreviewPanel(ImageList& list, const Settings& settings,
                           std::function<QString()> appFolder, std::function<FormFields()> fields,
                           QObject* parent)
    : QObject(parent),
      m_list(list),
      m_settings(settings),
      m_appFolder(std::move(appFolder)),
      m_fields(std::move(fields)),
      m_thumbLoader(new ThumbnailLoader(this)) {
  connect(&m_list, &ImageList::clicked, this, &PreviewPanel::listClicked);
  connect(m_thumbLoader, &ThumbnailLoader::loaded, this,
          [this](quint64, const QImage& image, QSize, const QString& boxText) {
            // Only the current request's picture arrives here; the loader drops stale ones.
            if (!image.isNull()) {
              m_thumbnailBox->setPixmap(QPixmap::fromImage(image));
              return;
            }
            // The whole square for the words, whatever proportions the header told.
            m_thumbnailBox->resize(px(kThumbBoxSide), px(kThumbBoxSide));
            placeThumbnail();
            m_thumbnailBox->setText(boxText);
          });
}

void PreviewPanel::createThumbnailBox(QWidget* client) {
  m_thumbnailBox = place(new QLabel(client), kThumbnailBoxLeft, kThumbnailBoxTop, kThumbnailBoxSide,
                         kThumbnailBoxSide);
  m_thumbnailBox->setObjectName(QStringLiteral("imgThumb"));
  m_thumbnailBox->setFrameShape(QFrame::Box);
  m_thumbnailBox->setLineWidth(1);
  m_thumbnailBox->setScaledContents(true);
  // The words shown instead of a picture that cannot be read.
  m_thumbnailBox->setAlignment(Qt::AlignCenter);
  m_thumbnailBox->setWordWrap(true);
  m_pageEdit = lineEdit(client, "txtPage", 4950, 6910, 500, 270);
  m_pageEdit->setAlignment(Qt::AlignRight);
  m_pageEdit->setVisible(false);
  m_pageEdit->setAcceptDrops(false);
  m_pageCountLabel =
      label(client, "lblTotalPages", QString(), Qt::AlignLeft, 5480, 6948, kPageCountWidth, 255);
  // The page cursor reads as one: the page box and "/N" in one face and size, the designed
  // face where the system has it and the window's Japanese face otherwise.
  QFont pageFont;
  pageFont.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), client->font().family()});
  pageFont.setPointSizeF(9.75);
  m_pageEdit->setFont(pageFont);
  m_pageCountLabel->setFont(pageFont);

  connect(m_pageEdit, &QLineEdit::returnPressed, this, &PreviewPanel::pageEntered);
  DropTarget::install(m_thumbnailBox, DropTarget::hasTextOnly,
                      [this](const QMimeData* data) { thumbnailDropped(data->text()); });
}

void PreviewPanel::createBrowser(QWidget* client) {
  m_showListButton =
      button(client, "cmdView", QStringLiteral("表示"), QString(), 6600, 120, 615, 375);
  m_showListButton->setVisible(false);
  m_refreshButton =
      button(client, "cmdRefresh", QStringLiteral("更新"), QString(), 7320, 120, 615, 375);
  m_addressLabel =
      label(client, "lblURL", QStringLiteral("URL:"), Qt::AlignLeft, 8040, 240, 495, 255);
  m_addressEdit = lineEdit(client, "txtURL", 8520, 170, 3255, 270);
  m_addressEdit->setAcceptDrops(false);
  m_browser = place(new BrowserPane(client), kPaneEdge, 600, 5415, 6735);
  m_browser->setObjectName(QStringLiteral("wbThumbWin"));

  connect(m_refreshButton, &QPushButton::clicked, this, &PreviewPanel::refreshClicked);
  connect(m_showListButton, &QPushButton::clicked, this, &PreviewPanel::showListClicked);
  connect(m_addressEdit, &QLineEdit::returnPressed, this, &PreviewPanel::addressEntered);
}

QWebEngineView* PreviewPanel::browserView() const { return m_browser->view(); }
PageContextMenu* PreviewPanel::contextMenu() const { return m_browser->contextMenu(); }

void PreviewPanel::layOut(double W, double H) {
  placeThumbnail();
  // Where the browser does not follow the window's width it stands wholly outside a window that
  // narrow: the preview is hidden with its controls then, and comes back with the width.
  const bool fits = W - 6700 > 0;
  for (QWidget* part :
       std::initializer_list<QWidget*>{m_browser, m_refreshButton, m_addressLabel, m_addressEdit})
    part->setVisible(fits);
  if (W - 6700 > 0) m_browser->resize(px(W - 6700), m_browser->height());
  m_browser->resize(m_browser->width(), px(H - 1500));
  if (W - 8900 > 0) m_addressEdit->resize(px(W - 8900), m_addressEdit->height());
}

void PreviewPanel::placeThumbnail() {
  const float H = float(twips(m_thumbnailBox->height()));
  const float W = float(twips(m_thumbnailBox->width()));
  m_thumbnailBox->move(px(kThumbBoxLeft + (kThumbBoxSide - W) / 2),
                       px(kThumbBoxTop + (kThumbBoxSide - H) / 2));
}

QString PreviewPanel::outputFolder() const {
  return outputFolderPath(m_appFolder(), m_fields().outputFolder);
}

QString PreviewPanel::listPageAddress() const {
  const FormFields fields = m_fields();
  return joinPath(outputFolderPath(m_appFolder(), fields.outputFolder),
                  fields.header + kListPageSuffix);
}

void PreviewPanel::navigate(const QString& address, bool noCache) {
  // The album's pages, pictures and thumbnails lie beside the output folder; the program's own
  // pages (the start page, the templates) in its folder.
  m_browser->setAlbumFolders({GetParentFolderName(outputFolder()), m_appFolder()});
  m_browser->navigate(address, noCache);
}

void PreviewPanel::openFirstPage() {
  const QString listPage = listPageAddress();
  if (FileExists(listPage)) {
    m_addressEdit->setText(listPage);
    if (m_addressEdit->text().startsWith(QStringLiteral("./")))
      m_addressEdit->setText(m_appFolder() + m_addressEdit->text().mid(2));
    navigate(m_addressEdit->text(), true);
  } else {
    navigate(m_appFolder() + QStringLiteral("title.html"), true);
  }
}

void PreviewPanel::RefreshThumb(PreviewRefresh refresh) {
  if (refresh == PreviewRefresh::None) return;
  if (outputFolder().isEmpty()) return;
  DummyControl(m_list, m_settings.rowWidth());
  requestListPage(refresh, m_list.entries(), m_list.pageCount());
}

void PreviewPanel::refreshLeavingList(PreviewRefresh refresh) {
  if (refresh == PreviewRefresh::None) return;
  if (outputFolder().isEmpty()) return;
  ImageList completed;
  completed.assign(m_list.entries());
  DummyControl(completed, m_settings.rowWidth());
  // Dummies are no pages: the count stands as the list's.
  requestListPage(refresh, completed.entries(), m_list.pageCount());
}

void PreviewPanel::requestListPage(PreviewRefresh refresh, const QStringList& entries,
                                   int pageCount) {
  if (refresh == PreviewRefresh::ShowCurrentPage) {
    m_addressEdit->setText(listPageAddress() + u'#' + m_pageEdit->text());
    if (m_addressEdit->text().startsWith(QStringLiteral("./")))
      m_addressEdit->setText(m_appFolder() + m_addressEdit->text().mid(2));
  }
  // Written off this thread; the preview follows once the page is whole. A list page that
  // cannot be written leaves the pane to show what the browser shows for it.
  if (!m_listRefresh) {
    m_listRefresh = new ListPageRefresh(this);
    connect(m_listRefresh, &ListPageRefresh::ready, this,
            [this](const QString& address, bool reloadOnly, const Status& error, bool unchanged) {
              if (!error.ok && !FileExists(listPageAddress())) {
                showListPageProblem(error);
              } else if (unchanged && m_browser->shows(listPageAddress())) {
                // The pane holds this very page: only the place changes, if any.
                if (!reloadOnly) m_browser->goToAnchor(address);
              } else if (reloadOnly) {
                m_browser->reload();
              } else {
                navigate(address, true);
              }
            });
  }
  m_listRefresh->request({m_appFolder(), m_settings, m_fields(), entries, pageCount,
                          m_addressEdit->text(), refresh == PreviewRefresh::ReloadShownPage});
}

void PreviewPanel::showListPageProblem(const Status& error) {
  // Without the page the pane would show only the engine's bare error: say what is missing
  // instead, the template folder itself where it is the folder that is not there.
  const QString templates = templateFolderPath(m_appFolder(), m_settings.TemplatePath);
  QStringList details;
  if (!FolderExists(templates))
    details << QStringLiteral("テンプレートフォルダがありません。") << templates;
  else
    details << error.message();
  details << QStringLiteral("一覧ページ: ") + listPageAddress();
  m_browser->showProblem(QStringLiteral("一覧ページを作れませんでした"), details);
}

bool PreviewPanel::listPageRefreshing() const { return m_listRefresh && m_listRefresh->busy(); }

void PreviewPanel::refreshClicked() { RefreshThumb(PreviewRefresh::ShowCurrentPage); }

void PreviewPanel::showListClicked() {
  m_addressEdit->setText(listPageAddress());
  navigate(m_addressEdit->text(), false);
}

void PreviewPanel::addressEntered() { navigate(m_addressEdit->text(), false); }

void PreviewPanel::reloadShownPage() { m_browser->reload(); }

void PreviewPanel::clearThumbnail() {
  m_thumbLoader->cancel();
  m_thumbnailBox->clear();
}

void PreviewPanel::hidePageCursor() { showPageCursor(false); }

void PreviewPanel::showPageCursor(bool visible) {
  m_pageEdit->setVisible(visible);
  m_pageCountLabel->setVisible(visible);
}

void PreviewPanel::setPageCursor(const QString& page, const QString& total) {
  m_pageEdit->setText(page);
  setPageCount(total);
}

void PreviewPanel::setPageCount(const QString& text) {
  // The designed width holds "/9999"; a longer count widens the label rather than lose its
  // last digits.
  m_pageCountLabel->setText(text);
  const int needed = m_pageCountLabel->fontMetrics().horizontalAdvance(text) +
                     2 * m_pageCountLabel->margin() + 2;
  m_pageCountLabel->resize(std::max(px(kPageCountWidth), needed), m_pageCountLabel->height());
}

void PreviewPanel::ThumbView() {
  // The load under way is dropped only where no picture follows: asking again for the same
  // picture lets that load (or the picture just shown) answer, and a new one makes it stale.
  m_thumbnailBox->clear();
  const int current = m_list.currentIndex();
  const QString filePart =
      current >= 0 && current < m_list.count() ? GetFN(m_list.entry(current)) : QString();
  const std::optional<QString> path =
      filePart.isEmpty() || isSpecialEntry(filePart)
          ? std::nullopt
          : AlbumPaths::ofOutputFolder(outputFolder()).picture(filePart);
  // The picture's proportions come from its header; a file that is no picture leaves the box
  // empty and the cursor hidden.
  const std::optional<QSize> shown =
      path && FileExists(*path) ? HeaderPictureProbe().size(*path) : std::nullopt;
  if (!shown) {
    clearThumbnail();
    hidePageCursor();
    return;
  }
  showPageCursor(true);
  const float w = float(twips(shown->width()));
  const float h = float(twips(shown->height()));
  const float r = h > w ? float(kThumbBoxSide) / h : float(kThumbBoxSide) / w;
  m_thumbnailBox->resize(std::max(1, px(r * w)), std::max(1, px(r * h)));
  placeThumbnail();
  requestThumbnail(*path);
  m_thumbnailBox->setVisible(true);
  setPageCount(u'/' + QString::number(m_list.pageCount()));
  m_pageEdit->setText(QString::number(SearchFN(m_list, current) + 1));
}

void PreviewPanel::requestThumbnail(const QString& path) {
  // The box is sized and placed already; the picture follows when it is read, off the
  // user-interface thread. Its longer side needs no more pixels than the box's side.
  const qreal ratio = m_thumbnailBox->devicePixelRatioF();
  m_thumbLoader->request(
      path, int(std::ceil(std::max(m_thumbnailBox->width(), m_thumbnailBox->height()) * ratio)));
}

void PreviewPanel::pageEntered() {
  double n = leadingNumber(m_pageEdit->text());
  if (n > m_list.pageCount()) n = m_list.pageCount();
  if (n < 1) n = 1;
  UnSelect(m_list);
  const long page = std::lrint(n - 1);  // halves to the even one
  if (page >= 0 && page < long(m_list.pageIndex().size()) && page < m_list.pageCount()) {
    const int row = m_list.pageIndex()[size_t(page)];
    if (row >= 0 && row < m_list.count()) m_list.setSelected(row, true);
  }
  m_addressEdit->setText(listPageAddress() + u'#' + m_pageEdit->text());
  navigate(m_addressEdit->text(), false);
}

void PreviewPanel::thumbnailDropped(const QString& text) {
  const QString name = GetBaseName(text.section(u'\n', 0, 0).section(u'\r', 0, 0));
  for (int i = 0; i < m_list.count(); ++i) {
    if (GetBaseName(GetFN(m_list.entry(i))) != name) continue;
    UnSelect(m_list);
    m_list.setSelected(i, true);
    return;
  }
}

void PreviewPanel::listClicked() {
  if (!m_list.isEnabled()) return;
  ThumbView();
  RefreshThumb(m_settings.refreshAfterEdit());
}
