  PROGRAM

  MAP
  END

!region File Declaration
CLIENTES             FILE,DRIVER('TOPSPEED'),PRE(CLI),CREATE,THREAD
CLI:PorCodigo            KEY(CLI:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
!endregion

  CODE
