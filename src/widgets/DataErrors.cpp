/*
 * Catches the two error types a change can throw, shows the error's message in a notice, and turns
 * the outcome into true or false.
 */
#include "DataErrors.h"

#include "store/Dataset.h"
#include "store/MessageBoxes.h"

bool runReportingErrors(const std::function<void()>& change) {
    try {
        change();
        return true;
    } catch (const DatasetError& error) {
        ShowNotice(3, QStringLiteral("Error"), error.message());
    } catch (const SqlError& error) {
        ShowNotice(3, QStringLiteral("Error"), error.message());
    }
    return false;
}
