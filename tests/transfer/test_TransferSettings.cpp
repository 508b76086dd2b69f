/*
 * Checks that transfer settings written to a file read back field for field. Reading a foreign or
 * absent file, or writing into a folder that does not exist, yields a message instead.
 */
#include "transfer/TransferSettings.h"

#include "support/FileContents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferSettings, SavedSettingsReadBackAndBadFilesAreRefused) {
    TempDir dir;
    const QString path = dir.filePath(QString::fromLatin1(defaultImportSettingsName));
    TransferSettings saved;
    saved.kind = TableKind::Categories;
    saved.path = QStringLiteral("/data/categories.txt");
    saved.format.delimiter = QLatin1Char(';');
    saved.format.encoding = TextEncoding::Windows1252;
    saved.format.titleRow = true;
    saved.mapping = {2, -1, 0};
    // An empty message from writeTransferSettings means the write succeeded. The mapping mixes -1
    // with column numbers so that both kinds of entry must survive the round trip.
    ASSERT_TRUE(writeTransferSettings(path, saved).isEmpty());

    const auto read = readTransferSettings(path);
    ASSERT_TRUE(std::holds_alternative<TransferSettings>(read));
    const auto& loaded = std::get<TransferSettings>(read);
    EXPECT_EQ(loaded.kind, saved.kind);
    EXPECT_EQ(loaded.path, saved.path);
    EXPECT_EQ(loaded.format.delimiter, saved.format.delimiter);
    EXPECT_EQ(loaded.format.encoding, saved.format.encoding);
    EXPECT_TRUE(loaded.format.titleRow);
    EXPECT_EQ(loaded.mapping, saved.mapping);

    // Valid JSON without the saved-settings shape is refused, and the refusal is the QString side
    // of the variant.
    writeFile(path, "{\"kind\": \"people\"}");
    EXPECT_TRUE(std::get<QString>(readTransferSettings(path))
                    .contains(QStringLiteral("is not a saved import or export")));
    EXPECT_TRUE(std::get<QString>(readTransferSettings(dir.filePath(QStringLiteral("none.SMI"))))
                    .contains(QStringLiteral("cannot be read")));
    EXPECT_FALSE(writeTransferSettings(dir.filePath(QStringLiteral("no/such/folder/x.SMI")), saved)
                     .isEmpty());
}

} // namespace
