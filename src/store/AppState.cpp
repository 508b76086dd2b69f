#include "AppState.h"

#include "DataDirectory.h"
#include "ProgramInfo.h"

#include <QDir>

AppState initialAppState(const QString& programDir) {
    AppState state;
    state.ProgramDir = QDir::cleanPath(QDir(programDir).absolutePath()) + QLatin1Char('/');
    placeSettings(state);
    state.ReportsDir = state.ProgramDir + QStringLiteral("Reports/");
    state.HtmlDir = state.ProgramDir + QStringLiteral("HTML/");
    state.ProductName = QStringLiteral(PELMAR_PRODUCT_NAME);
    state.FileVersion = QStringLiteral(PELMAR_FILE_VERSION);
    state.CompanyName = QStringLiteral(PELMAR_COMPANY_NAME);
    state.LegalNotice = QString::fromUtf8(PELMAR_LEGAL_NOTICE);
    state.MonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                        QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                        QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return state;
}
