#pragma once
// The C library switched to the clerks' locale, ro_RO.UTF-8 (decimal comma),
// for the life of the object; the locale the process had comes back after.
// The test fails when the machine does not have the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

class LocaleRomanesc {
public:
    LocaleRomanesc()
    {
        const char* actual = std::setlocale(LC_ALL, nullptr);
        anterior_ = actual ? actual : "C";
        activ_ = std::setlocale(LC_ALL, "ro_RO.UTF-8") != nullptr;
        EXPECT_TRUE(activ_) << "the locale ro_RO.UTF-8 is not generated (scripts/install-deps.sh makes it)";
        // Only then does a conversion through the C library go wrong.
        if (activ_) {
            EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        }
    }
    ~LocaleRomanesc() { std::setlocale(LC_ALL, anterior_.c_str()); }
    LocaleRomanesc(const LocaleRomanesc&) = delete;
    LocaleRomanesc& operator=(const LocaleRomanesc&) = delete;

    bool Activ() const { return activ_; }

private:
    std::string anterior_;
    bool activ_ = false;
};
