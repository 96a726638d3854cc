#pragma once
// How the main window hands a colour theme to a page that paints with it (the positions page): the
// theme's name and its style sheet text.

#include <string>

class StyleSheetInterface {
public:
    virtual ~StyleSheetInterface() = default;
    virtual bool isBlackTheme() = 0;
    virtual void onChangeStyleSheet(const std::string& name, const std::string& styles) = 0;
};
