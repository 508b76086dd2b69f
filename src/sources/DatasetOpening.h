#pragma once

#include "store/Dataset.h"

// Opens a shared dataset for the time a window needs it and closes it again afterwards, unless
// it was open before: the window that had it open keeps its rows.
class OpenedForNow {
public:
    explicit OpenedForNow(Dataset& dataset)
        : dataset_(dataset)
        , wasOpen_(dataset.active()) {
        dataset_.open();
    }
    ~OpenedForNow() {
        if (!wasOpen_)
            dataset_.close();
    }
    OpenedForNow(const OpenedForNow&) = delete;
    OpenedForNow& operator=(const OpenedForNow&) = delete;

private:
    Dataset& dataset_;
    bool wasOpen_;
};
