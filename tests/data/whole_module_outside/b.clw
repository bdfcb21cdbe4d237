   PROGRAM

   INCLUDE('ABFILE.INC'),ONCE

   MAP
     MODULE('STOCK001.CLW')
Main                   PROCEDURE
     END
   END

!region File Declaration
Stock                FILE,DRIVER('TOPSPEED'),NAME('Stock.tps'),PRE(STO),CREATE,BINDABLE,THREAD
STO:PorArticulo          KEY(STO:Articulo),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Articulo                    LONG
Cantidad                    DECIMAL(12,2)
                         END
                     END
!endregion

!region Used Counters
Stock::Used          LONG,THREAD
!endregion  

! Hand-written: the export's work file
Temporal             FILE,DRIVER('MEMORY'),PRE(TMP),CREATE,THREAD
TMP:PorClave             KEY(TMP:Clave),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Clave                       STRING(20)
Deposito                    SHORT
Importe                     DECIMAL(12,2)
                         END
                     END

GlobalErrors         ErrorClass

  CODE
  GlobalErrors.Init
  Main
