#pragma once

#include <QString>

// Names shared by every part of the program. File names are relative to the
// data folder, which is the working directory once start-up has entered it.
namespace GlobalConstants {

inline const QString CONFIG_FILE_NAME = QStringLiteral("config.txt");
inline const QString AUTOMATIC_UPDATES_KEY = QStringLiteral("automatic_updates");
inline const QString READ_HEX_FILE_NAME = QStringLiteral("fs_to_read.hex");
inline const QString WRITE_HEX_FILE_NAME = QStringLiteral("fs_to_write.hex");
inline const QString MASTER_VQ_FILE_NAME = QStringLiteral("master.vq");
// Hardware-model structure files: first and second 48 V model, 24 V model, 72 V model.
inline const QString MODEL_VQ_FILE_NAME_1 = QStringLiteral("model1.vq");
inline const QString MODEL_VQ_FILE_NAME_2 = QStringLiteral("model2.vq");
inline const QString MODEL_VQ_FILE_NAME_3 = QStringLiteral("model3.vq");
inline const QString MODEL_VQ_FILE_NAME_4 = QStringLiteral("model4.vq");
inline const QString TOOLTIPS_FILE_NAME = QStringLiteral("setting_tooltips.txt");
inline const QString MIN_BUNDLE_VERSION = QStringLiteral("1.006");
inline const QString BACKUP_FW_UPDATE_FILE_NAME = QStringLiteral("backup_fw_update.xml");
inline const QString DEVICE_OVERWRITE_PROFILES_FILE_NAME = QStringLiteral("device_overwrite_profiles.txt");
inline const QString DEVICE_KEEP_PROFILES_FILE_NAME = QStringLiteral("device_keep_profiles.txt");
inline const QString DEVICE_FILE_NAME = QStringLiteral("device.txt");
// A device description takes a few hundred bytes: a larger file is none, and is not read.
inline constexpr qint64 LARGEST_DEVICE_DESCRIPTION = 1 << 20;
inline const QString VERSION_KEY = QStringLiteral("VERSION");
// No bundle is larger: a download stops here, and the bundle loader passes over a larger file.
inline constexpr qint64 BUNDLE_SIZE_LIMIT = qint64(32) * 1024 * 1024;

} // namespace GlobalConstants

// The program's own version.
inline const QString SOFTWARE_VERSION = QStringLiteral("1.101");
