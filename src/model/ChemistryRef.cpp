/*
 * Owns one struct: init frees the old copy before fetching another, so a failed init leaves a null
 * pointer.
 */
#include "ChemistryRef.h"

#include "Generator.h"
#include "StructSettings.h"

ChemistryRef::~ChemistryRef()
{
    delete structSettings;
}

bool ChemistryRef::init(const QString &descriptiveName, HParser::Generator *generator)
{
    delete structSettings;
    structSettings = generator->newStructSettings(descriptiveName);
    if (!structSettings)
        return false;
    structSettings->initialize();
    return true;
}
