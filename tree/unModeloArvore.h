#pragma once
// The registration tree as a Qt item model, one column, over the records of a TArvore. Every
// answer comes from the records in memory, never from the database, so a view may paint while a
// job holds the connection on the worker thread. The model lives on the GUI thread.
#include "unArvore.h"
#include <QAbstractItemModel>
#include <QIcon>
#include <QPersistentModelIndex>
#include <map>

class TModeloArvore : public QAbstractItemModel, public TObservadorArvore {
  Q_OBJECT
public:
  enum Papel {
    PapelIdNo = Qt::UserRole + 1, // TIdNo as qulonglong
    PapelImagem,                  // image index
    PapelNivel,                   // 0 root, 1 company, 2 link, 3 change
    PapelTipoNo,                  // "R", "A", "E", "F", "C"
  };

  explicit TModeloArvore(TArvore& arvore = Arvore, QObject* pai = nullptr);
  ~TModeloArvore() override;

  QModelIndex index(int linha, int coluna, const QModelIndex& pai = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& filho) const override;
  int rowCount(const QModelIndex& pai = QModelIndex()) const override;
  int columnCount(const QModelIndex& pai = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  bool hasChildren(const QModelIndex& pai = QModelIndex()) const override;

  QModelIndex IndiceDe(TIdNo no) const;
  static TIdNo IdDe(const QModelIndex& indice) { return indice.isValid() ? static_cast<TIdNo>(indice.internalId()) : 0; }

  // The picture of an image index (0, 1, 3, 9, 11, 16, 23, 24, 25); a blank one for others.
  static QIcon Imagem(int indice);

  // TObservadorArvore
  void AntesRecarregar() override;
  void DepoisRecarregar() override;
  void AntesInserir(TIdNo pai, int linha) override;
  void DepoisInserir() override;
  void AntesRemover(TIdNo pai, int linha) override;
  void DepoisRemover() override;
  void AntesReordenar() override;
  void DepoisReordenar() override;
  void NoAlterado(TIdNo no) override;

private:
  TArvore& FArvore;
  QList<QPersistentModelIndex> FPersistentes;
  std::vector<TIdNo> FIdsPersistentes;
};
