#pragma once

#include "Formula.h"
#include "FormulaNode.h"
#include "StructSetting.h"

#include <QList>
#include <QString>

// Compiled formulas as text, for comparing a setting's formulas with another's.
namespace FormulaText {

// A tree as text, a variable by the position of its setting in `settings`.
inline QString treeText(const HParser::FormulaNode *node, const QList<HParser::StructSetting *> &settings)
{
    if (!node)
        return QStringLiteral("none");
    if (const HParser::FormulaNodeVar *variable = node->asVariable())
        return QStringLiteral("#%1").arg(settings.indexOf(variable->getSetting()));
    if (const HParser::FormulaNodeMathOp *operation = node->asOperation())
        return QStringLiteral("(%1 %2 %3)")
            .arg(treeText(operation->left(), settings), QString(QStringLiteral("+-*/").at(operation->operation())),
                 treeText(operation->right(), settings));
    return QString::number(node->evaluate(), 'g', 17);
}

// Every formula a setting has, in one order; none where its kind has no such formula.
inline QList<HParser::Formula *> formulasOf(const HParser::StructSetting *setting)
{
    return {setting->minFormula(), setting->maxFormula(), setting->multiplierFormula(),
            setting->decimalsFormula(), setting->defaultFormula(), setting->orderFormula()};
}

} // namespace FormulaText
