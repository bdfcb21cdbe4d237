  PROGRAM

  MAP
  END

!region File Declaration
CLIENTES             FILE,DRIVER('TOPSPEED'),PRE(T00),CREATE,THREAD
T00:PorCodigo            KEY(T00:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
VISTAPEDIDOSCLIENTES FILE,DRIVER('TOPSPEED'),PRE(T01),CREATE,THREAD
T01:PorCodigo            KEY(T01:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
VISTAPEDIDOSPROVEEDO FILE,DRIVER('TOPSPEED'),PRE(T02),CREATE,THREAD
T02:PorCodigo            KEY(T02:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
PROVEEDORES          FILE,DRIVER('TOPSPEED'),PRE(T03),CREATE,THREAD
T03:PorCodigo            KEY(T03:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
AÑOSFISCALES         FILE,DRIVER('TOPSPEED'),PRE(T04),CREATE,THREAD
T04:PorCodigo            KEY(T04:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
DEPOSITOS            FILE,DRIVER('TOPSPEED'),PRE(T05),CREATE,THREAD
T05:PorCodigo            KEY(T05:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
SUCURSALES           FILE,DRIVER('TOPSPEED'),PRE(T06),CREATE,THREAD
T06:PorCodigo            KEY(T06:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
LOCALIDADES          FILE,DRIVER('TOPSPEED'),PRE(T07),CREATE,THREAD
T07:PorCodigo            KEY(T07:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
PROVINCIAS           FILE,DRIVER('TOPSPEED'),PRE(T08),CREATE,THREAD
T08:PorCodigo            KEY(T08:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
MOVIMIENTOSSTOCK     FILE,DRIVER('TOPSPEED'),PRE(T09),CREATE,THREAD
T09:PorCodigo            KEY(T09:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
AUDITORIA            FILE,DRIVER('TOPSPEED'),PRE(T10),CREATE,THREAD
T10:PorCodigo            KEY(T10:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
PARAMETROS           FILE,DRIVER('TOPSPEED'),PRE(T11),CREATE,THREAD
T11:PorCodigo            KEY(T11:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
USUARIOS             FILE,DRIVER('TOPSPEED'),PRE(T12),CREATE,THREAD
T12:PorCodigo            KEY(T12:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
PERMISOS             FILE,DRIVER('TOPSPEED'),PRE(T13),CREATE,THREAD
T13:PorCodigo            KEY(T13:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
COTIZACIONES         FILE,DRIVER('TOPSPEED'),PRE(T14),CREATE,THREAD
T14:PorCodigo            KEY(T14:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
MONEDAS              FILE,DRIVER('TOPSPEED'),PRE(T15),CREATE,THREAD
T15:PorCodigo            KEY(T15:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
BANCOS               FILE,DRIVER('TOPSPEED'),PRE(T16),CREATE,THREAD
T16:PorCodigo            KEY(T16:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
CHEQUERAS            FILE,DRIVER('TOPSPEED'),PRE(T17),CREATE,THREAD
T17:PorCodigo            KEY(T17:Codigo),PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
                         END
                     END
!endregion

  CODE
