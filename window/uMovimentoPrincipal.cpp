#include "uMovimentoPrincipal.h"
#include "uAbreMovimento.h"
#include "uGeracaoMovimento.h"
#include "uPrincipal.h"
#include "uRelInconsistencia.h"
#include "uSimulaMovimento.h"
#include "unMovimento.h"
#include <QPushButton>

namespace {

TFabricaGeracao& Fabrica() {
  static TFabricaGeracao f;
  return f;
}

std::unique_ptr<TGeracaoMovimento> NovaGeracao(QWidget* pai) {
  return Fabrica() ? Fabrica()(pai) : CriarGeracaoMovimento(pai);
}

// The frame and the menus follow the tree after a command.
void Reapresentar(TfrmPrincipal& p) {
  if (const TIdNo no = p.NoSelecionado()) {
    if (p.Aba() == 0) p.MostrarCadastro(no);
    else p.MostrarMovimento(no);
  }
  p.AtualizarMenus();
}

// A participation command on the selected node, through a controller of its own.
auto Comando(const std::function<void(TControleMovimento&, TIdNo)>& acao) {
  return [acao](TfrmPrincipal& p) {
    const TIdNo no = p.NoSelecionado();
    if (!no) return;
    TControleMovimento controle;
    LigarControleMovimento(controle, p);
    try {
      acao(controle, no);
    } catch (...) {
      // The error goes on to the application's handler; the window shows what was done.
      try {
        Reapresentar(p);
      } catch (...) {
      }
      throw;
    }
    Reapresentar(p);
  };
}

} // namespace

void DefinirFabricaGeracao(TFabricaGeracao fabrica) { Fabrica() = std::move(fabrica); }

void LigarControleMovimento(TControleMovimento& c, TfrmPrincipal& p) {
  c.MostrarSimulacao = [&p](const TSimulacao& s) {
    TfrmSimulaMovimento tela(s, &p);
    tela.exec();
  };
  c.ImprimirFechamento = [] { TRelInconsistenciaFechamento().ImprimirFechamento(); };
  c.SelecionarNo = [&p](TIdNo no) { p.SelecionarNo(no); };
  c.MostrarFrameNo = [&p](TIdNo no) {
    if (p.Aba() == 0) p.MostrarCadastro(no);
    else p.MostrarMovimento(no);
  };
  c.HabilitarMovimento = [&p](bool ligar) { p.HabilitarJanela(ligar, true); };
}

void RegistrarMovimentoPrincipal() {
  static bool registrado = false;
  if (registrado) return;
  registrado = true;

  // The root on the "&Movimento" tab: the opening frame.
  TfrmPrincipal::RegistrarPainel(
      1, 0,
      {[](TfrmPrincipal& p) {
         auto* f = new TfrmAbreMovimento;
         // While an opening is edited or a closing runs, the window is off but the frame; back
         // on, the menus decide again (on this tab only the five tool-bar buttons stay on).
         f->HabilitarJanela = [&p](bool ligar) {
           p.HabilitarJanela(ligar, true);
           if (ligar) p.AtualizarMenus();
         };
         TControleMovimento& c = f->Controle();
         auto simulacao = c.MostrarSimulacao;
         auto habilitar = c.HabilitarMovimento;
         LigarControleMovimento(c, p);
         c.MostrarSimulacao = simulacao;
         c.HabilitarMovimento = habilitar;
         f->CriarGeracao = NovaGeracao;
         // After the frame's own work (the closing repaints the tree last), the menus follow.
         for (QPushButton* b : {f->btnSalvar, f->btnCancelar, f->btnSimulacao, f->btnFechamento})
           QObject::connect(b, &QPushButton::clicked, &p, [&p] { p.AtualizarMenus(); });
         return static_cast<QWidget*>(f);
       },
       [](QWidget* w, TfrmPrincipal&, const TRecArvore&) { static_cast<TfrmAbreMovimento*>(w)->MostrarMovimento(); }});

  // "Marcar Participação": the whole tree at the root, else the company or the link.
  const auto marcar = Comando([](TControleMovimento& c, TIdNo no) { c.Participar(no); });
  const auto desmarcar = Comando([](TControleMovimento& c, TIdNo no) { c.Desmarcar(no); });
  const auto retirar = Comando([](TControleMovimento& c, TIdNo no) { c.Retirar(no); });
  const auto simular = Comando([](TControleMovimento& c, TIdNo no) {
    TSimulacao s;
    c.Simular(no, s);
  });
  TfrmPrincipal::RegistrarComando(QStringLiteral("actMarcar"), marcar);
  TfrmPrincipal::RegistrarComando(QStringLiteral("actEditarMarcar"), marcar);
  TfrmPrincipal::RegistrarComando(QStringLiteral("actDesmarcar"), desmarcar);
  TfrmPrincipal::RegistrarComando(QStringLiteral("actEditarDesmarcar"), desmarcar);
  TfrmPrincipal::RegistrarComando(QStringLiteral("actRetirarParticipacao"), retirar);
  TfrmPrincipal::RegistrarComando(QStringLiteral("actEditarRetirar"), retirar);
  TfrmPrincipal::RegistrarComando(QStringLiteral("actSimulacao"), simular);
}
