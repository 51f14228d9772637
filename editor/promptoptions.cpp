/*
 * Loads and stores the prompt dialog's options in the settings store, and holds the last texts in
 * memory only, so those are gone when the program ends.
 */
#include "promptoptions.h"

#include "core/appinit.h"
#include "core/settings.h"

using namespace Qt::StringLiterals;

namespace {

const QString section = u"Wizard"_s;

} // namespace

PromptOptions readPromptOptions()
{
    // The fallback texts come from the member initialisers of PromptOptions, so changing one there
    // changes what a missing key gives.
    const PromptOptions defaults;
    PromptOptions options;
    qint64 ifBlock = 1;
    if (settingToInt(getSetting(appKey(), section, u"GenIFBlock"_s, u"1"_s), ifBlock))
        options.ifBlock = ifBlock != 0;
    options.prefix = getSetting(appKey(), section, u"GenPrefix"_s, defaults.prefix);
    options.suffix = getSetting(appKey(), section, u"GenPostfix"_s, defaults.suffix);
    options.separator = getSetting(appKey(), section, u"GenSeparator"_s, defaults.separator);
    return options;
}

void savePromptOptions(const PromptOptions &options)
{
    saveSetting(appKey(), section, u"GenIFBlock"_s, options.ifBlock ? 1 : 0);
    saveSetting(appKey(), section, u"GenPrefix"_s, options.prefix);
    saveSetting(appKey(), section, u"GenPostfix"_s, options.suffix);
    saveSetting(appKey(), section, u"GenSeparator"_s, options.separator);
}

RememberedPromptTexts &rememberedPromptTexts()
{
    // One object for the whole program, handed out by reference: what a caller writes is seen by
    // the next.
    static RememberedPromptTexts texts;
    return texts;
}
