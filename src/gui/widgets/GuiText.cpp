/*
 * Converts between UTF-8 bytes and QString, passing the length along so that zero bytes inside a
 * text survive.
 */
#include "widgets/GuiText.h"

namespace hl::gui {

QString ToQString(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace hl::gui
