/*
 * Shows a fixed HTML guide in a scrolling, read-only view, and separately composes the version
 * text. The constructor fetches the guide once from the static helpText(), so the text can also be
 * read without opening a dialog. versionText() is a free function that shares no state with the
 * dialog.
 */
#include "dialogs/help_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("使い方"));
  auto* text = new QTextBrowser(this);
  text->setObjectName(QStringLiteral("txtHelp"));
  // With this off, a clicked link cannot make the browser load its target in place of the guide.
  text->setOpenLinks(false);
  text->setHtml(helpText());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
  // The Close button has the reject role, so the box reports it as rejected; relabelling it above
  // leaves that role unchanged.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  // Room for the steps without a scroll bar on a small screen's window; it scrolls beyond.
  resize(560, 600);
}

QString HelpDialog::helpText() {
  // The order matters: pictures dropped before there is an output folder have nowhere to go.
  return QStringLiteral(
      "<h3>アルバムを作る手順</h3>"
      "<ol>"
      "<li><b>出力先のフォルダを決めます。</b>ページを書き出すフォルダ（例: "
      "<code>album/html</code>）を「File Path」にドロップするか、「ファイル」の"
      "「出力フォルダを選ぶ…」で選びます。画像はその一つ上のフォルダの <code>images</code> に、"
      "サムネイルは <code>thumbnails</code> に置かれます。</li>"
      "<li><b>Header を入力します。</b>一覧ページと目次ページの名前の先頭に付きます"
      "（「旅」なら <code>旅-list.html</code>）。</li>"
      "<li><b>画像を「Images」にドロップします。</b>ファイルマネージャーから画像をドロップすると、"
      "<code>images</code> フォルダにコピーされてリストに並びます。</li>"
      "<li><b>並びを整えます。</b>「up」「down」で移動し、「Dummy Insert」「Spacer Insert」で"
      "空きを作り、「delete」で外します。「A.D.I.」は縦長と横長の画像に合わせて dummy を"
      "入れます。</li>"
      "<li><b>コメントを書きます。</b>リストの画像をダブルクリックします。</li>"
      "<li><b>サムネイルを作ります。</b>「ツール」の「サムネイルを作成する」です。</li>"
      "<li><b>「実行」を押します。</b>画像ごとのページ、目次ページ、一覧ページが出力先に"
      "書き出されます。右のプレビューで確かめ、「ファイル」の「ブラウザで開く」で"
      "いつものブラウザでも見られます。</li>"
      "<li><b>公開します。</b>「ファイル」の「公開…」で、サーバーの場所を入れて送ります。</li>"
      "</ol>"
      "<p>ウィンドウを閉じると、その時の状態がプログラムのフォルダの <code>frn.ini</code> に"
      "保存され、次に開いたときに戻ります。アルバムごとに「設定の保存」でプロジェクトファイル"
      "（<code>.frn</code>）に残しておけば、「設定の読み込み」や「最近使ったプロジェクト」から"
      "呼び戻せます。「設定」ではテンプレートや1行に並べるサムネイルの数を選べます。</p>"
      "<h3>キー</h3>"
      "<table cellspacing=\"0\" cellpadding=\"3\">"
      "<tr><td><b>Ctrl+O</b></td><td>設定の読み込み</td></tr>"
      "<tr><td><b>Ctrl+S</b></td><td>設定の保存</td></tr>"
      "<tr><td><b>Ctrl+Enter</b></td><td>実行</td></tr>"
      "<tr><td><b>F5</b></td><td>更新（一覧ページを書き直してプレビューに表示）</td></tr>"
      "<tr><td><b>Delete</b></td><td>リストで選んだ画像を削除</td></tr>"
      "<tr><td><b>Alt+↑ / Alt+↓</b></td><td>リストで選んだ画像をひとつ上 / 下へ</td></tr>"
      "<tr><td><b>Ctrl+Q</b></td><td>終了</td></tr>"
      "<tr><td><b>Alt+文字</b></td><td>メニューを開く（ファイル(F) など、括弧の中の文字）</td></tr>"
      "</table>");
}

// FERN_VERSION has to be a string literal macro, because QStringLiteral takes only a literal.
// qVersion() gives the Qt library loaded at run time, which may differ from the one compiled
// against.
QString versionText(const QString& appFolder) {
  // One arg() call with three strings fills all the places in a single pass, so a folder such as
  // "/home/a%1/" appears unchanged; with chained calls, a later one could replace the "%1" inside
  // an inserted value.
  return QStringLiteral("Fernlightpage %1\r写真アルバムのページを作るプログラム\r\r"
                        "Qt %2\r設定のフォルダ: %3")
      .arg(QStringLiteral(FERN_VERSION), QString::fromLatin1(qVersion()), appFolder);
}
