// SPDX-License-Identifier: BSD-3-Clause
#include "designtreebitmaps.h"

#include "scopedenv.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStringList>

namespace {

// The order of this list matters: each file is drawn in the colour of its index, and fileOf maps a
// centre colour back to a file through that same index.
const QStringList &bitmapFiles()
{
    static const QStringList files {
        "enet_folder.bmp",
        "tree_enet.bmp",
        "tree_enet_2.bmp",
        "pnet_folder.bmp",
        "tree_net.bmp",
        "bus_folder.bmp",
        "bus_16.bmp",
        "diff_pair_folder.bmp",
        "tree_diff_pair.bmp",
        "power_folder.bmp",
        "tree_power.bmp",
        "comp_folder.bmp",
        "resistor.bmp",
        "capacitor.bmp",
        "inductor.bmp",
        "diode.bmp",
        "pin_connector.bmp",
        "tree_comp.bmp",
        "area_folder.bmp",
        "tree_curr_version.bmp",
        "template_folder.bmp",
        "attribute_folder.bmp",
        "attribute_values.bmp",
        "pin_power.bmp",
        "pin_gnd.bmp",
        "pin_driver.bmp",
        "pin_receiver.bmp",
        "pin_bidir.bmp",
        "pin_tri_driver.bmp",
        "pin_unknown.bmp",
        "pin_bidir_out.bmp",
        "pin_tri_high.bmp",
    };
    return files;
}

QColor colourOf(int index)
{
    // Gives each index its own colour. For example, index 2 gives (20 + 14, 200 - 10, 74 % 200) =
    // (34, 190, 74). Across the 32 files, red runs from 20 to 237 and green from 200 down to 45,
    // so every channel stays inside 0 to 255.
    return QColor(20 + index * 7, 200 - index * 5, (index * 37) % 200);
}

} // namespace

DesignTreeBitmaps::DesignTreeBitmaps()
{
    // If the temporary directory or its resources/bitmaps folder cannot be made, the object stays
    // invalid and tav_programs is left unchanged.
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("resources/bitmaps")))
        return;
    m_valid = true;
    for (int i = 0; i < bitmapFiles().size(); ++i) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Fills an 8 by 8 block from 4 to 11 on each axis in the file's colour, which leaves a
        // 4-pixel white border around it.
        for (int y = 4; y < 12; ++y) {
            for (int x = 4; x < 12; ++x)
                image.setPixelColor(x, y, colourOf(i));
        }
        // A single failed save marks the whole set invalid, but the remaining files are still
        // written.
        m_valid
            = m_valid && image.save(m_dir.filePath(QStringLiteral("resources/bitmaps/") + bitmapFiles().at(i)), "BMP");
    }
    // tav_programs is pointed at the directory only once every file has been written; the
    // ScopedEnv puts the variable back when the object dies.
    m_env = std::make_unique<ScopedEnv>("tav_programs", m_dir.path().toLocal8Bit());
}

DesignTreeBitmaps::~DesignTreeBitmaps() = default;

QString DesignTreeBitmaps::fileOf(const QIcon &icon)
{
    if (icon.isNull())
        return QString();
    const QImage image = icon.pixmap(16, 16).toImage();
    // Pixel (8, 8) lies inside the coloured block, away from the border.
    const QColor centre = image.pixelColor(8, 8);
    // A corner that is not transparent means the white background was not masked out, which
    // callers see as "<no mask>" instead of a file name.
    if (image.pixelColor(0, 0).alpha() != 0)
        return QStringLiteral("<no mask>");
    for (int i = 0; i < bitmapFiles().size(); ++i) {
        if (colourOf(i).rgb() == centre.rgb())
            return bitmapFiles().at(i);
    }
    return QString();
}
