!region File Declaration
FACTURAS             FILE,DRIVER('TOPSPEED'),PRE(FAC)   !Cabecera de comprobantes
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG            !Numero interno
Fecha                       DATE
Cliente                     LONG
Vendedor                    LONG
                         END
                     END
!endregion
