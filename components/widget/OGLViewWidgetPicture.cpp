// Pictures at any size from the widget: drawn by the view offscreen, saved
// whole or not at all.
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include "components/widget/OGLViewWidgetPrivate.h"
#include "platform/storedform/DescriptionFile.h"

namespace {

// The writer's name of the format the extension names, where Qt's image
// plugins have one; empty otherwise.
QByteArray FormatOfExtension(const QString& path) {
  QByteArray extension = QFileInfo(path).suffix().toLower().toLatin1();
  if (extension == "jpg") extension = "jpeg";
  if (extension == "tif") extension = "tiff";
  if (extension.isEmpty() || !QImageWriter::supportedImageFormats().contains(extension)) return {};
  return extension;
}

}  // namespace

QImage OGLViewWidget::renderImage(const QSize& size) {
  if (d_->designing) return QImage();
  // A widget never shown gets its view's window (hidden) and context here.
  d_->EnsureLive();
  return d_->view->RenderImage(size);
}

bool OGLViewWidget::saveImage(const QString& path, const QSize& size) {
  const auto fail = [&](const QString& problem) {
    d_->error = path + ": " + problem;
    return false;
  };
  const QByteArray format = FormatOfExtension(path);
  if (format.isEmpty()) {
    return fail("no image format for the extension \"" + QFileInfo(path).suffix() +
                "\" (one of: " + QString::fromLatin1(QImageWriter::supportedImageFormats().join(", ")) + ")");
  }
  const QSize device = size.isEmpty() && !size.isValid() ? (QSizeF(this->size()) * devicePixelRatioF()).toSize() : size;
  if (d_->designing) return fail("no picture in design mode");
  const QImage picture = renderImage(device);
  if (picture.isNull()) {
    const std::string& why = d_->view->RenderProblem();
    return fail(why.empty() ? QStringLiteral("no picture drawn") : QString::fromStdString(why));
  }
  // Encoded in memory, then put in place whole: a full disk or a failed
  // encoder leaves the old file as it was.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  QImageWriter writer(&buffer, format);
  if (!buffer.open(QIODevice::WriteOnly) || !writer.write(picture))
    return fail("cannot encode the picture as " + QString::fromLatin1(format) + ": " + writer.errorString());
  try {
    ReplaceFile(path.toStdString(), std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
  } catch (const EFileError& e) {
    return fail(QString::fromStdString(e.Problem()));
  } catch (const std::exception& e) {
    return fail(QString::fromStdString(e.what()));
  }
  d_->error.clear();
  return true;
}
