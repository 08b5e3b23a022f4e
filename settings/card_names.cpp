#include "card_names.h"

namespace {

QStringList buildNames() {
    QStringList names = {"AV_1",       "AV_10",      "AV_20",       "RE_1",       "RE_10",
                         "RE_20",      "TG_1",       "TG_15",       "TG_30",      "TG_45",
                         "TG_60",      "TG_90",      "TG_120",      "TD_1",       "TD_15",
                         "TD_30",      "TD_45",      "TD_60",       "TD_90",      "TD_120",
                         "B_C",        "L_C",        "RALE",        "SONNE",      "JOUE_AIR",
                         "ALLUME",     "ETEINS",     "ETEINS_G",    "ETEINS_D",   "CLIGNE_G",
                         "CLIGNE_D",   "ARC_AVG_5",  "ARC_AVG_10",  "ARC_AVG_20", "ARC_AVD_5",
                         "ARC_AVD_10", "ARC_AVD_20", "REGLAGE",     "TEST",       "TOUCHE_AVG",
                         "TOUCHE_AVD", "TOUCHE_AR",  "TOUCHE_STOP", "DES_QUE",    "C_EST",
                         "FIN",        "SUPPRIME",   "OUBLIE",      "APPRENDS",   "GOMME",
                         "EXECUTE",    "EXECUTE_P",  "EXECUTE_M",   "TOUT",       "ARRET"};
    for (int i = 1; i <= 36; ++i)
        names.append(QStringLiteral("PROCEDURE_N%1").arg(i));
    return names;
}

} // namespace

const QStringList& allCardNames() {
    static const QStringList names = buildNames();
    return names;
}

const QStringList& movementCardNames() {
    static const QStringList names = allCardNames().mid(0, 20);
    return names;
}

bool isTranslationCard(const QString& name) {
    return movementCardNames().mid(0, 6).contains(name);
}

bool isRotationCard(const QString& name) {
    return movementCardNames().mid(6).contains(name);
}

bool isProcedureCard(const QString& name) {
    if (!name.startsWith(QStringLiteral("PROCEDURE_N")))
        return false;
    bool ok = false;
    const int n = name.mid(11).toInt(&ok);
    return ok && n >= 1 && n <= 36 && name == QStringLiteral("PROCEDURE_N%1").arg(n);
}

QString cardButtonCaption(const QString& name) {
    if (name == QLatin1String("TG_120"))
        return QStringLiteral("TG_ 120");
    if (name == QLatin1String("C_EST"))
        return QStringLiteral("C'EST");
    if (name == QLatin1String("EXECUTE_P"))
        return QStringLiteral("EXECUTE+");
    if (name == QLatin1String("EXECUTE_M"))
        return QStringLiteral("EXECUTE-");
    if (isProcedureCard(name))
        return QStringLiteral("PROCEDURE N°") + name.mid(11);
    QString caption = name;
    return caption.replace(u'_', u' ');
}
