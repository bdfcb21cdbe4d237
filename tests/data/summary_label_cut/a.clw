!region File Declaration
MovimientosDeCuentaCorriente FILE,DRIVER('TOPSPEED'),PRE(MCC)
Record                   RECORD,PRE()
Importe                     DECIMAL(14,2)
                         END
                     END
!endregion
