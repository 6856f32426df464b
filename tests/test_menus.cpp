// The visible/enabled table of the main window's commands: one row per rule, each naming the
// situation (tab, level, image, counts) and what some commands must be.
#include "unMenus.h"
#include <QtTest>

// Registers the situation struct so it can travel as a data column.
Q_DECLARE_METATYPE(TSituacaoMenus)

namespace {
using A = TAcaoMenu;
// "v" visible+enabled, "d" visible+disabled, "h" hidden.
QString Estado(const TMenus& m, A a) {
  // Visibility wins over enablement: a hidden action reports "h" whatever its Habilitado flag
  // says.
  const TEstadoAcao e = m[a];
  return !e.Visivel ? QStringLiteral("h") : e.Habilitado ? QStringLiteral("v") : QStringLiteral("d");
}
// The map is used both ways. value() turns an expected name into an action, and key() names each
// pop-up item; a name missing here fails the check in Regras.
const QMap<QString, A> Nomes{
    {"NovoEmpresa", A::NovoEmpresa}, {"NovoTrabalhador", A::NovoTrabalhador}, {"Alterar", A::Alterar},
    {"Excluir", A::Excluir}, {"Marcar", A::Marcar}, {"Desmarcar", A::Desmarcar}, {"Retirar", A::Retirar},
    {"Simulacao", A::Simulacao}, {"Localizar", A::Localizar}, {"ImprimirGuia", A::ImprimirGuia},
    {"EditarMarcar", A::EditarMarcar}, {"EditarDesmarcar", A::EditarDesmarcar}, {"EditarRetirar", A::EditarRetirar},
    {"BotaoNovo", A::BotaoNovo}, {"BotaoAlterar", A::BotaoAlterar}, {"BotaoExcluir", A::BotaoExcluir},
    {"BotaoImportarFolha", A::BotaoImportarFolha}, {"BotaoLocalizar", A::BotaoLocalizar},
    {"BotaoRelatorios", A::BotaoRelatorios}, {"BotaoAjuda", A::BotaoAjuda}, {"BotaoSair", A::BotaoSair}};

// contagens is a set of flag letters. '0', '1' and '2' set AlgumEstado0, AlgumEstado1 and
// AlgumEstado23, 'v' sets EmpresaTemVinculos, and 'e' sets EmpresaTemEstado23. Order and repeats
// do not matter, so "02" sets the first and third. Empty leaves all five false.
TSituacaoMenus S(int aba, int nivel, int imagem, QString contagens = {}) {
  TSituacaoMenus s;
  s.Aba = aba;
  s.Nivel = nivel;
  s.Imagem = imagem;
  s.AlgumEstado0 = contagens.contains(QLatin1Char('0'));
  s.AlgumEstado1 = contagens.contains(QLatin1Char('1'));
  s.AlgumEstado23 = contagens.contains(QLatin1Char('2'));
  s.EmpresaTemVinculos = contagens.contains(QLatin1Char('v'));
  s.EmpresaTemEstado23 = contagens.contains(QLatin1Char('e'));
  return s;
}
} // namespace

class TesteMenus : public QObject {
  Q_OBJECT
private slots:
  // A row lists only the commands it checks, and any others are not compared. The pop-up list is
  // compared whole, order included.
  void Regras_data() {
    QTest::addColumn<TSituacaoMenus>("situacao");
    QTest::addColumn<QString>("esperado"); // "Acao=v Acao=d ..."
    QTest::addColumn<QString>("popup");    // pop-up items, in order
    // "&Cadastro" tab: pop-up by level; the registration commands.
    QTest::newRow("cadastro raiz") << S(0, 0, 0) << "NovoEmpresa=v NovoTrabalhador=d Alterar=v Excluir=d BotaoNovo=v BotaoExcluir=d EditarMarcar=h EditarDesmarcar=h EditarRetirar=h"
                                   << "NovoEmpresa Alterar Excluir Localizar";
    // At level 1 with image 1, NovoEmpresa turns disabled and NovoTrabalhador enabled, the reverse
    // of the root row.
    QTest::newRow("cadastro empresa") << S(0, 1, 1) << "NovoEmpresa=d NovoTrabalhador=v Alterar=v Excluir=v"
                                      << "NovoTrabalhador Alterar Excluir Localizar";
    // Image 24 disables Alterar in both the menu and the tool bar, while Excluir stays enabled.
    QTest::newRow("cadastro empresa encerrada") << S(0, 1, 24) << "Alterar=d BotaoAlterar=d Excluir=v" << "NovoTrabalhador Alterar Excluir Localizar";
    QTest::newRow("cadastro vínculo") << S(0, 2, 3) << "NovoEmpresa=d NovoTrabalhador=d Alterar=v Excluir=v ImprimirGuia=d"
                                      << "Alterar Excluir ImprimirGuia Localizar";
    // Among the level-2 images checked, only 25 enables ImprimirGuia; 3 and 23 leave it disabled.
    QTest::newRow("cadastro vínculo encerrado") << S(0, 2, 23) << "Alterar=d ImprimirGuia=d" << "Alterar Excluir ImprimirGuia Localizar";
    QTest::newRow("cadastro guia processada") << S(0, 2, 25) << "Alterar=d Excluir=v ImprimirGuia=v" << "Alterar Excluir ImprimirGuia Localizar";
    QTest::newRow("cadastro participando") << S(0, 2, 11) << "Alterar=v" << "Alterar Excluir ImprimirGuia Localizar";
    // At level 3 the pop-up holds only Localizar, yet Alterar and Excluir stay enabled in the
    // menu.
    QTest::newRow("cadastro alteração") << S(0, 3, 16) << "Alterar=v Excluir=v" << "Localizar";
    // "&Movimento" tab, root: the whole-tree commands by the counts.
    QTest::newRow("mov raiz sem estados") << S(1, 0, 0) << "Marcar=d Desmarcar=h Simulacao=d Retirar=d EditarMarcar=v EditarRetirar=d EditarDesmarcar=h"
                                          << "Marcar Desmarcar Retirar Simulacao Localizar";
    // At the Movimento root, the count flags alone decide Marcar, Desmarcar and Simulacao. Flag
    // '0' enables Marcar, and flag '1' enables Desmarcar and Simulacao instead.
    QTest::newRow("mov raiz estado 0") << S(1, 0, 0, "0") << "Marcar=v Desmarcar=h Simulacao=d Retirar=d" << "Marcar Desmarcar Retirar Simulacao Localizar";
    QTest::newRow("mov raiz estado 1") << S(1, 0, 0, "1") << "Marcar=d Desmarcar=v Simulacao=v Retirar=d" << "Marcar Desmarcar Retirar Simulacao Localizar";
    // With flags "02", both Marcar and Retirar are enabled, but EditarMarcar is disabled, whereas
    // the root with no flags had it enabled.
    QTest::newRow("mov raiz estado 2") << S(1, 0, 0, "02") << "Marcar=v Retirar=v EditarRetirar=v EditarMarcar=d" << "Marcar Desmarcar Retirar Simulacao Localizar";
    // Registration commands and the tool bar on the "&Movimento" tab.
    QTest::newRow("mov sem cadastro") << S(1, 0, 0) << "NovoEmpresa=d NovoTrabalhador=d Alterar=d Excluir=d BotaoNovo=d BotaoAlterar=d BotaoExcluir=d BotaoImportarFolha=v BotaoLocalizar=v BotaoRelatorios=v BotaoAjuda=v BotaoSair=v"
                                      << "Marcar Desmarcar Retirar Simulacao Localizar";
    // Nodes taking part (9, 11).
    QTest::newRow("mov empresa participa") << S(1, 1, 9, "v") << "Desmarcar=v Marcar=h Retirar=d Simulacao=v Localizar=v EditarMarcar=h EditarDesmarcar=v"
                                           << "Desmarcar Retirar Simulacao Localizar";
    // Adding 'e' to a participating company enables Retirar in both the pop-up and the Editar
    // menu.
    QTest::newRow("mov empresa participa com encerrados") << S(1, 1, 9, "ve") << "Retirar=v EditarRetirar=v EditarMarcar=h" << "Desmarcar Retirar Simulacao Localizar";
    // A participating link keeps Retirar disabled even with flags "2e", and shows EditarDesmarcar
    // instead of EditarMarcar.
    QTest::newRow("mov vínculo participa") << S(1, 2, 11, "2e") << "Retirar=d EditarRetirar=d EditarDesmarcar=v" << "Desmarcar Retirar Simulacao Localizar";
    // Other nodes.
    QTest::newRow("mov vínculo fora") << S(1, 2, 3, "2e") << "Marcar=v Desmarcar=h Retirar=d EditarMarcar=v EditarRetirar=d EditarDesmarcar=h"
                                      << "Marcar Retirar Simulacao Localizar";
    // At level 3 on this tab, even Localizar is disabled.
    QTest::newRow("mov alteração") << S(1, 3, 16, "0") << "Marcar=d Localizar=d Retirar=d" << "Marcar Retirar Simulacao Localizar";
    QTest::newRow("mov vínculo encerrado") << S(1, 2, 23) << "Marcar=d Retirar=v EditarRetirar=v EditarMarcar=d" << "Marcar Retirar Simulacao Localizar";
    QTest::newRow("mov guia processada") << S(1, 2, 25) << "Marcar=d Retirar=v EditarRetirar=d EditarMarcar=v" << "Marcar Retirar Simulacao Localizar";
    QTest::newRow("mov empresa encerrada") << S(1, 1, 24, "ve") << "Marcar=d Retirar=v EditarRetirar=v" << "Marcar Retirar Simulacao Localizar";
    QTest::newRow("mov empresa sem vínculos") << S(1, 1, 1) << "Marcar=d Retirar=d EditarRetirar=d EditarMarcar=v" << "Marcar Retirar Simulacao Localizar";
    QTest::newRow("mov empresa com vínculos") << S(1, 1, 1, "v") << "Marcar=v Retirar=d" << "Marcar Retirar Simulacao Localizar";
    QTest::newRow("mov empresa com retirada") << S(1, 1, 1, "ve") << "Marcar=v Retirar=v EditarRetirar=v EditarMarcar=d" << "Marcar Retirar Simulacao Localizar";
  }
  // Builds the menus from the situation and checks each "Nome=valor" pair, split at the first '='.
  // On a mismatch, the failure message shows the actual state.
  void Regras() {
    QFETCH(TSituacaoMenus, situacao);
    QFETCH(QString, esperado);
    QFETCH(QString, popup);
    const TMenus m = AtualizarMenus(situacao);
    for (const QString& par : esperado.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString nome = par.section(QLatin1Char('='), 0, 0), valor = par.section(QLatin1Char('='), 1);
      QVERIFY2(Nomes.contains(nome), qPrintable(nome));
      QVERIFY2(Estado(m, Nomes.value(nome)) == valor, qPrintable(nome + QStringLiteral(": ") + Estado(m, Nomes.value(nome))));
    }
    QStringList itens;
    // Pop-up items are named back through the reverse lookup; an action missing from Nomes would
    // appear as an empty name and break the comparison.
    for (A a : m.Popup) itens << Nomes.key(a);
    QCOMPARE(itens.join(QLatin1Char(' ')), popup);
  }
};

// Runs the menu rules without a GUI, since only computed states are checked.
QTEST_GUILESS_MAIN(TesteMenus)
#include "test_menus.moc"
