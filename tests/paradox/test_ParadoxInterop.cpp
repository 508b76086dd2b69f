// Tables written by Paradox itself read without error, and their values agree with what pxlib
// reads from the same records (pxlib never sees the memo files: it cannot be trusted with
// them).
#include "ParadoxTestSupport.h"
#include "ParadoxWriter.h"
#include "paradox/Ry3Tables.h"
#include "support/FileContents.h"
#include "support/Interop.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <cstring>

namespace {

constexpr qint64 julianDayBeforeYearOne = 1721425;

class ParadoxInterop : public ::testing::Test {
protected:
    void SetUp() override { findInteropFolder(QStringLiteral("paradox"), folder_); }

    QFileInfoList tableFiles() const {
        return QDir(folder_).entryInfoList({"*.db", "*.DB"}, QDir::Files, QDir::Name);
    }

    QString folder_;
};

// What pxlib reads from one field of a record, as the reader shows it. A blank field (all
// bytes zero) is null: pxlib 0.6.8 looks at 8 bytes of a 4-byte number on 64-bit systems, so it
// reads blanks as whatever follows them.
QVariant pxlibValue(pxdoc_t* doc, const pxfield_t& field, char* data) {
    if (QByteArray(data, field.px_flen).count('\0') == field.px_flen)
        return {};
    switch (field.px_ftype) {
    case pxfAlpha: {
        char* text = nullptr;
        if (PX_get_data_alpha(doc, data, field.px_flen, &text) <= 0 || !text)
            return {};
        const QByteArray bytes(text);
        doc->free(doc, text);
        return bytes;
    }
    case pxfShort: {
        short value = 0;
        return PX_get_data_short(doc, data, field.px_flen, &value) > 0 ? QVariant(value)
                                                                       : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        return PX_get_data_long(doc, data, field.px_flen, &value) > 0 ? QVariant(qint64(value))
                                                                      : QVariant();
    }
    case pxfDate: {
        long value = 0;
        if (PX_get_data_long(doc, data, field.px_flen, &value) <= 0)
            return {};
        return QDate::fromJulianDay(value + julianDayBeforeYearOne)
            .toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        return PX_get_data_double(doc, data, field.px_flen, &value) > 0 ? QVariant(value)
                                                                        : QVariant();
    }
    default:
        return QStringLiteral("not compared");
    }
}

// Compares every field of every record that pxlib reads with the copy in `db`; memo fields
// by the part of the value their record holds and by the length it gives.
void expectSameAsPxlib(const QString& path, const QString& table, Database& db) {
    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, QFile::encodeName(path).constData()), 0) << path.toStdString();
    const QList<QVariantList> rows =
        rowsOf(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    ASSERT_EQ(rows.size(), PX_get_num_records(doc)) << table.toStdString();
    const int codePage = doc->px_head->px_doscodepage;
    std::vector<char> record(size_t(PX_get_recordsize(doc)));
    for (int r = 0; r < rows.size(); ++r) {
        ASSERT_NE(PX_get_record(doc, r, record.data()), nullptr);
        int offset = 0;
        for (int f = 0; f < PX_get_num_fields(doc); ++f) {
            const pxfield_t& field = *PX_get_field(doc, f);
            char* data = record.data() + offset;
            offset += field.px_flen;
            const QVariant ours = rows[r].value(f);
            const std::string where =
                table.toStdString() + " record " + std::to_string(r) + " field " + field.px_fname;
            if (field.px_ftype == pxfMemoBLOb) {
                const int leader = field.px_flen - 10;
                quint32 length = 0;
                std::memcpy(&length, data + leader + 4, 4);
                const QByteArray bytes = encodeInCodePage(ours.toString(), codePage);
                EXPECT_EQ(bytes.size(), qsizetype(length)) << where;
                EXPECT_EQ(bytes.left(leader), QByteArray(data, std::min<int>(leader, length)))
                    << where;
                continue;
            }
            const QVariant theirs = pxlibValue(doc, field, data);
            if (theirs.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(encodeInCodePage(ours.toString(), codePage), theirs) << where;
            } else if (theirs != QStringLiteral("not compared")) {
                EXPECT_EQ(ours, theirs) << where;
            }
        }
    }
    PX_close(doc);
    PX_delete(doc);
}

TEST_F(ParadoxInterop, EveryTableReadsWithoutErrorAndAgreesWithPxlib) {
    const QFileInfoList files = tableFiles();
    ASSERT_GE(files.size(), 6);
    QStringList names;
    for (const QFileInfo& file : files)
        names << file.completeBaseName();
    Database db;
    openInMemory(db);
    ASSERT_EQ(readRy3Tables(folder_, names, db), QString());
    for (const QFileInfo& file : files)
        expectSameAsPxlib(file.filePath(), file.completeBaseName(), db);
}

TEST_F(ParadoxInterop, MemoTextIsTheBytesItsMemoFileHolds) {
    Database db;
    openInMemory(db);
    ASSERT_EQ(readRy3Tables(folder_, {"memo"}, db), QString());
    const QByteArray memoFile = readFile(QDir(folder_).filePath(QStringLiteral("memo.mb")));
    // The only value lies in the last slot of the shared block at 4096: 555 bytes from 0x1150.
    ASSERT_GE(memoFile.size(), 0x1150 + 555);
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT MEMO FROM memo")).value(0).value(0).toString(),
              QString::fromLatin1(memoFile.mid(0x1150, 555)));
}

} // namespace
