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
STOCK                FILE,DRIVER('TOPSPEED'),PRE(STO)
STO:PorArticulo          KEY(STO:Articulo),PRIMARY
Record                   RECORD,PRE()
Articulo                    LONG
Saldos                      GROUP
Actual                        DECIMAL(12,2)
Minimo                        DECIMAL(12,2)
                            END
Deposito                    SHORT
                         END
                     END
!endregion

  CODE
