  MEMBER()

!region File Declaration
Envios               FILE,DRIVER('TOPSPEED'),PRE(ENV),CREATE,BINDABLE,THREAD
Record                   RECORD,PRE()
Numero                      LONG
Destino                     GROUP
Direccion                    GROUP,PRE(DIR)
Calle                         GROUP
Tramo                          GROUP
Portal                          GROUP
Planta                           GROUP
Puerta                            GROUP
Buzon                              GROUP
Casillero                           GROUP
Codigo                                STRING(10)
                                    END
                                   END
                                  END
                                 END
                                END
                               END
                              END
                             END
                            END
                         END
                     END
!endregion
