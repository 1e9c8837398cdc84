#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace HParser {

class FormulaNode;
class StructSetting;

// An arithmetic expression over decimal numbers and variable names of settings
// of one struct, with + - * / and parentheses.
class Formula : public QObject
{
    Q_OBJECT
public:
    explicit Formula(const QString &text, QObject *parent = nullptr);
    ~Formula() override;

    QString getText() const { return m_text; }

    // Compiles the text against `settings`; a text that does not compile leaves no tree.
    void parse(const QList<StructSetting *> &settings);
    // Keeps the source's tree over the mapped settings, for a formula of the same text in
    // a copy of the source's struct, until compileFromCopy() takes it; false when the source
    // has no tree or its tree names a setting the map lacks.
    bool copyTree(const Formula *source, const QHash<const StructSetting *, StructSetting *> &settings);
    // Takes the kept copy as the compiled tree: what parse() against the mapped settings gives.
    void compileFromCopy();
    // Replaces text and tree; on a text that does not compile keeps both and returns false.
    bool setText(const QString &text, const QList<StructSetting *> &settings);

    // Not-a-number without a tree.
    double evaluate() const;
    FormulaNode *getRoot() const { return m_root.get(); }
    bool isCompiled() const { return m_root != nullptr; }
    // True when compiled and every variable of the tree names a setting.
    bool namesOnlyKnownSettings() const;

    // Relays value changes of the settings the current tree names, once per variable
    // node; the relays of an earlier call are dropped first, so preparing again adds none.
    void connectNodes();
    // One relay of the setting's value changes (a variable node's part of connectNodes).
    void relayChangesOf(StructSetting *setting);
    // Whether memberSettingChanged() can come at all: the tree names a setting.
    bool relaysChanges() const { return !m_relays.isEmpty(); }

    // Display names of the settings a subtree names, left to right, once per use.
    static QStringList getMemberDisplayNames(const FormulaNode *node);

    // The tree for `text`, or none when it does not compile.
    static std::unique_ptr<FormulaNode> parseExpression(const QString &text,
                                                        const QList<StructSetting *> &settings);

signals:
    void memberSettingChanged();

public slots:
    void on_memberSettingValueChanged();

private:
    void dropRelays();

    QString m_text;
    std::unique_ptr<FormulaNode> m_root;
    std::unique_ptr<FormulaNode> m_copiedRoot;
    QList<QMetaObject::Connection> m_relays;
};

} // namespace HParser
