#pragma once

#include "FormulaTree.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>

namespace HParser {

class StructSetting;

// Announces for one formula that a setting its tree names changed its value.
class FormulaRelay : public QObject
{
    Q_OBJECT
signals:
    void memberSettingChanged();
};

// An arithmetic expression over decimal numbers and variable names of settings
// of one struct, with + - * / and parentheses. No QObject itself: a profile holds
// about a hundred formulas and most name no setting, so only those that relay
// changes (or are listened to) make a relay.
class Formula
{
public:
    explicit Formula(const QString &text);
    ~Formula();
    Q_DISABLE_COPY(Formula)

    QString getText() const { return m_text; }

    // Compiles the text against `settings`; a text that does not compile leaves no tree.
    void parse(const QList<StructSetting *> &settings);
    // Keeps the source's tree over the mapped settings, for a formula of the same text in
    // a copy of the source's struct, until compileFromCopy() takes it; false when the source
    // has no tree or its tree names a setting the map lacks.
    bool copyTree(const Formula *source, const SettingCopies &settings);
    // Takes the kept copy as the compiled tree: what parse() against the mapped settings gives.
    void compileFromCopy();
    // Replaces text and tree; on a text that does not compile keeps both and returns false.
    bool setText(const QString &text, const QList<StructSetting *> &settings);

    // Not-a-number without a tree.
    double evaluate() const;
    const FormulaNode *getRoot() const { return m_tree.root(); }
    bool isCompiled() const { return bool(m_tree); }
    // True when compiled and every variable of the tree names a setting.
    bool namesOnlyKnownSettings() const;

    // Relays value changes of the settings the current tree names, once per variable
    // node; the relays of an earlier call are dropped first, so preparing again adds none.
    void connectNodes();
    // One relay of the setting's value changes (a variable node's part of connectNodes).
    void relayChangesOf(StructSetting *setting);
    // Whether memberSettingChanged() can come at all: the tree names a setting.
    bool relaysChanges() const { return !m_relays.isEmpty(); }
    // The object whose memberSettingChanged() relays the changes; made on first use,
    // it goes with the formula.
    FormulaRelay *relay();
    // The relay if one was made; none otherwise.
    FormulaRelay *existingRelay() const { return m_relay.get(); }

    // Display names of the settings a subtree names, left to right, once per use.
    static QStringList getMemberDisplayNames(const FormulaNode *node);
    // Whether every setting a subtree names has one of these display names.
    static bool membersAmong(const FormulaNode *node, const QStringList &displayNames);

    // The tree for `text`, or none when it does not compile.
    static std::unique_ptr<FormulaNode> parseExpression(const QString &text,
                                                        const QList<StructSetting *> &settings);

private:
    void dropRelays();

    QString m_text;
    FormulaTree m_tree;
    FormulaTree m_copiedTree;
    // Most trees name one or two settings.
    QVarLengthArray<QMetaObject::Connection, 2> m_relays;
    std::unique_ptr<FormulaRelay> m_relay;
};

} // namespace HParser
