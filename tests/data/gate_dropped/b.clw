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
!endregion

  CODE
