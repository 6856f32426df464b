#pragma once
// Main window: the registration tree under the tabs "&Cadastro" and "&Movimento", the frame of
// the selected node on the right, and every command in the menus, the tool bar and the tree's
// pop-up menus.
#include "unArvore.h"
#include "unMenus.h"
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QTreeView;
class QLabel;
class QSplitter;
class TArvoreVinculos;
class TModeloArvore;

class TfrmPrincipal : public QMainWindow {
  Q_OBJECT
public:
  // The right-hand panel: one frame per tab (0 "&Cadastro", 1 "&Movimento") and tree level,
  // created on its first display (Criar fills its lists) and loaded with the node at every
  // display (Mostrar). Units with frames register them; a pair without a frame shows a summary.
  struct TPainel {
    std::function<QWidget*(TfrmPrincipal&)> Criar;
    std::function<void(QWidget*, TfrmPrincipal&, const TRecArvore&)> Mostrar;
  };
  static void RegistrarPainel(int aba, int nivel, TPainel painel);
  // A command handler: commands without one exist, captioned and disabled.
  static void RegistrarComando(const QString& acao, std::function<void(TfrmPrincipal&)> comando);

  explicit TfrmPrincipal(QWidget* pai = nullptr);
  ~TfrmPrincipal() override;

  void HabilitarJanela(bool ligar, bool painelDireito = true);
  void MostrarCadastro(TIdNo no);
  void MostrarMovimento(TIdNo no);
  void AtualizarMenus();
  // The selected node's frame again, and the menus and tool bar.
  void MostrarSelecionado();
  // Selects the node (making its record current) and shows it.
  void SelecionarNo(TIdNo no);
  void SelecionarPrimeiro();
  TIdNo NoSelecionado() const;
  int Aba() const;
  void Sair();
  void Localizar();
  // The receipt of a sent file (asked in a dialog when not given); its guides open in the query.
  void ImportarRecibo(QString arquivo = QString());

  QAction* Acao(const QString& nome) const { return FAcoes.value(nome); }
  QAction* AcaoMenu(TAcaoMenu a) const { return FAcoesMenu.value(static_cast<int>(a)); }
  // The pop-up menu for the selected node (built by AtualizarMenus); shown by a right click.
  QMenu* MenuPopup() const { return FPopup; }

  QTabBar* TabTreeView;
  QTreeView* tvCadastro;
  QStackedWidget* pnlDireito;
  TModeloArvore* Modelo;
  QToolBar* tbPrincipal;

protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

private:
  QAction* NovaAcao(QMenu* menu, const QString& nome, const QString& texto, const QString& atalho = QString());
  void CriarMenus();
  void MostrarPainel(int aba, TIdNo no);
  void AplicarMenus(const TMenus& m);
  void NoMudou();
  void TabTreeViewChange(int aba);
  void AbrirPopup(const QPoint& posicao);
  void Executar(const std::function<void()>& comando);

  QHash<QString, QAction*> FAcoes;
  QHash<int, QAction*> FAcoesMenu;
  QList<QMenu*> FMenusPrincipais;
  QMenu* FPopup = nullptr;
  QMenu* FMenuRelatorios = nullptr;
  std::map<std::pair<int, int>, QWidget*> FPaineis;
  QLabel* FResumo = nullptr;
  QSplitter* FDivisor = nullptr;
  std::unique_ptr<TArvoreVinculos> FVinculos;
  bool FMostrada = false;
  bool FSaiu = false;
};
