  PROGRAM

  MAP
  END

!region File Declaration
CLIENTES             FILE,DRIVER('TOPSPEED'),PRE(CLI)
CLI:PorCodigo            KEY(CLI:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
Nombre                      STRING(40)
                         END
                     END
ARTICULOS            FILE,DRIVER('TOPSPEED'),PRE(ART)
ART:PorCodigo            KEY(ART:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      STRING(20)
Precio                      DECIMAL(12,2)
                         END
                     END
RUBROS               FILE,DRIVER('TOPSPEED'),PRE(RUB)
RUB:PorCodigo            KEY(RUB:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
FACTURAS             FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
FAC:PorFecha             KEY(FAC:Fecha),DUP
Record                   RECORD,PRE()
Numero                      LONG
Fecha                       LONG
Totales                     GROUP
Neto                          DECIMAL(14,2)
Total                         DECIMAL(14,2)
                            END
                         END
                     END
!endregion

  CODE
