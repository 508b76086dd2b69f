/*
 * Tests ReadRegistryValue, which reads a value from an INI-style export where each section names a
 * key under a hive. Text, dword and hex values come back as a QString, a qint64 and a Latin-1
 * string of the bytes. Anything it cannot find or convert is thrown as a RegistryError carrying a
 * numeric code and a message.
 */
#include "store/RegistryValue.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const QString folders =
    QStringLiteral("\\Software\\Computability\\Relatively Yours\\3.0\\Desktop\\Folders");

// Writes a settings file that has a [Path] section followed by the current-user folders key, with
// the given value lines placed under that key.
QString settingsWith(const TempDir& tmp, const QByteArray& lines) {
    const QString path = tmp.filePath(QStringLiteral("pelmar.ini"));
    writeFile(path, "[Path]\nDataDir=/data\n[HKEY_CURRENT_USER\\Software\\Computability\\"
                    "Relatively Yours\\3.0\\Desktop\\Folders]\n" +
                        lines);
    return path;
}

TEST(ReadRegistryValue, TextNumbersAndBytesReadAsTheRegistryGivesThem) {
    TempDir tmp;
    const QString path = settingsWith(tmp, "Shared=/home/ann/RY3 Shared\nQuoted=\"C:\\RY3\"\n"
                                           "Count=dword:0000002a\nRaw=hex:4d,5a,00,ff\n"
                                           "Empty=\n");
    const auto read = [&](const char* name) {
        return ReadRegistryValue(path, RegistryHive::CurrentUser, folders,
                                 QString::fromLatin1(name));
    };
    // The value name is matched without regard to case, so 'shared' finds Shared.
    EXPECT_EQ(read("shared"), QVariant(QStringLiteral("/home/ann/RY3 Shared")));
    // The surrounding double quotes are removed, and the backslash stays single.
    EXPECT_EQ(read("Quoted"), QVariant(QStringLiteral("C:\\RY3")));
    // dword values are hexadecimal: 0000002a gives 42.
    EXPECT_EQ(read("Count"), QVariant(qint64(42)));
    // Each hex byte becomes one Latin-1 character, including the zero byte, so the string's length
    // is 4.
    EXPECT_EQ(read("Raw"), QVariant(QString::fromLatin1("MZ\0\xff", 4)));
    EXPECT_EQ(read("Empty"), QVariant(QString()));
}

TEST(ReadRegistryValue, AMissingKeyOrAValueOfAnotherKindIsTheSystemsError) {
    TempDir tmp;
    const QString path = settingsWith(tmp, "Expanding=hex(2):25,00\nBad=dword:xyz\n");
    // Code 2 is expected when the file or the hive's key is absent. Code 1012 is expected when the
    // key exists but the value is absent, is of the hex(2) kind, or holds a dword that does not
    // parse.
    const struct {
        QString file;
        RegistryHive hive;
        QString value;
        int code;
    } cases[] = {
        {tmp.filePath(QStringLiteral("none.ini")), RegistryHive::CurrentUser,
         QStringLiteral("Shared"), 2},
        {path, RegistryHive::LocalMachine, QStringLiteral("Shared"), 2},
        {path, RegistryHive::CurrentUser, QStringLiteral("Shared"), 1012},
        {path, RegistryHive::CurrentUser, QStringLiteral("Expanding"), 1012},
        {path, RegistryHive::CurrentUser, QStringLiteral("Bad"), 1012},
    };
    for (const auto& c : cases) {
        try {
            ReadRegistryValue(c.file, c.hive, folders, c.value);
            // Reaching this line means no exception was thrown, which is itself a failure.
            ADD_FAILURE() << c.value.toStdString() << " was read";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.code(), c.code) << c.value.toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

} // namespace
